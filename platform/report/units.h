#pragma once

namespace zx::report {

// The engine's unit is 1/96 inch, as the layouts' scripts compute heights.
constexpr double kUnitsPerMm = 96.0 / 25.4;

constexpr double fromMm(double mm) {
    return mm * kUnitsPerMm;
}
constexpr double toMm(double units) {
    return units / kUnitsPerMm;
}

// A font size in points as a height in units (8 pt is 11 units), rounded as
// the layouts state it.
constexpr int pointsToPixels(double points) {
    return int(points * 96.0 / 72.0 + 0.5);
}

}  // namespace zx::report
