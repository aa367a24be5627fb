#pragma once

// Internal to the demo seeding: the code tables that the employees' rows
// refer to, shared by both demo companies.

#include <vector>

namespace zx::server::seeding {

namespace concepts {
inline constexpr int kSueldo = 1;
inline constexpr int kTransporte = 2;
inline constexpr int kHorasExtras = 3;
inline constexpr int kRecargoNocturno = 4;
inline constexpr int kSalud = 50;
inline constexpr int kPension = 51;
inline constexpr int kSolidaridad = 52;
inline constexpr int kRetencion = 53;
inline constexpr int kPrestamo = 60;
inline constexpr int kLibranza = 61;
inline constexpr int kSindicato = 62;
}  // namespace concepts

// Minimum monthly wage and transport aid of the demo year.
inline constexpr double kMinimumWage = 1300000.0;
inline constexpr double kTransportAid = 162000.0;

// Third parties that movements name.
inline constexpr double kNitBancolombia = 890903938.0;
inline constexpr double kNitFondoEmpleados = 800100200.0;
inline constexpr double kNitSindicato = 860500600.0;
inline constexpr double kNitImpuestos = 800197268.0;

struct PositionDef {
    const char* code;
    const char* name;
    const char* level;
    const char* grade;
    double salary;
    int costCentre;
    bool operative;  // pays union dues, may work night shifts
};
const std::vector<PositionDef>& demoPositions();

struct TreeNodeDef {
    int tree;
    int index;  // place in its tree
    int level;
    int code;
    int parent;  // index of the parent in the same tree, -1 for level 1
    const char* name;
};
const std::vector<TreeNodeDef>& demoTreeNodes();
int nodeId(int company, int tree, int index);
// Level codes from level 1 down to the node.
std::vector<int> nodePath(int tree, int index);
// Nodes that employees are placed at, per "BI" tree.
const std::vector<std::vector<int>>& placementNodes();  // [tree - 1] -> indexes

}  // namespace zx::server::seeding
