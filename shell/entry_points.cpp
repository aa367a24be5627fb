#include "shell/entry_points.h"
