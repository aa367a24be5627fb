#pragma once

// Made by the module's form unit: creates the data module and then the form,
// both owned by the application object (ownByApplication), and keeps them in
// gDtmModulo and gFrmModulo (shell/session.h). The load shows the form
// afterwards, which runs its start-up.
void CrearFormas();
