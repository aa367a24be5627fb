#pragma once

#include <vector>

#include "platform/report/prepared_report.h"

namespace zx::report {

// Joins horizontal and vertical rules of the same width that lie on one
// line and touch or overlap into one rule each; any other rule is kept as
// it is. The rules come back sorted, horizontal ones first.
std::vector<Rule> mergeRules(std::vector<Rule> rules);

// Turns the page's frame sides and lines into joined rules, so that a
// table of boxed cells is drawn as its few long lines rather than as every
// side of every cell. A rule an image drawn after it would cover stays with
// its op, so the picture is the same.
void finishPage(PreparedPage& page);

}  // namespace zx::report
