#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "shell/entry_points.h"

// The eight session strings the host hands to the module.
struct SessionArguments {
    QString protocolo = QStringLiteral("DCOM");
    QString datoLogin0;
    QString servidor;  // application server: "host" or "host:port"
    QString usuario;
    QString login2;       // the user's password
    QString empresaTipo;  // company code and user-type letter, "1C"
    QString condicion;
    QString versionFecha;  // "version;date time"
};

// Loads libWNmPlinz.so as the suite's menu does and drives its exports. The
// load returns the module's form; the host embeds it in its own frame.
class ModuleHost {
  public:
    explicit ModuleHost(QString modulePath);
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    // The module next to the host program (or in its ../lib), unless
    // ZXMENU_MODULE names another.
    static QString defaultModulePath();

    const QString& modulePath() const { return modulePath_; }
    // Opens the library and finds its exports; false with the reason in
    // error().
    bool open();
    bool isOpen() const { return library_ != nullptr; }
    const QString& error() const { return error_; }

    // Leaves the hand-over marker in libZxParams.so, beside the module.
    bool leaveHandOverMarker(const QString& marker);

    // Runs ZxLoadDllW (or ZxLoadDll with COM strings); the module's
    // exceptions leave this call. Returns the form.
    QWidget* load(const SessionArguments& session, bool comStrings = false);
    void unload();
    void resize(int alto, int ancho);
    void resizeHeight(int alto);
    // CambiarTamanoW with counted strings; a text that is no integer raises.
    void resizeFromText(const QString& alto, const QString& ancho);
    QString serverGuidNet() const;
    QString serverGuidNetW() const;

    // Any export by name, for what the host does not wrap.
    void* symbol(const char* name) const;

  private:
    QString modulePath_;
    void* library_ = nullptr;
    QString error_;
    ZxLoadDllWFunction loadW_ = nullptr;
    ZxLoadDllFunction loadCom_ = nullptr;
    ZxUnLoadDllFunction unload_ = nullptr;
    CambiarTamanoFunction resize_ = nullptr;
    CambiarAlturaFunction resizeHeight_ = nullptr;
    CambiarTamanoWFunction resizeText_ = nullptr;
    ServerTextFunction guidNet_ = nullptr;
    ServerTextWFunction guidNetW_ = nullptr;
};
