/*
 * Reduces a page's lines and text frame sides to a short list of joined rules. finishPage first
 * notes where the images are, then sends the rules they leave uncovered to mergeRules and marks
 * the others in their op's ownRules. mergeRules sorts the rules by direction, and joinSpans joins
 * the horizontal and the vertical ones by the same code.
 */
#include "platform/report/page_rules.h"

#include <algorithm>
#include <cmath>

namespace zx::report {

namespace {

// Positions closer than this (units) are the same place.
constexpr double kSamePlace = 0.01;

// A rule reduced to its fixed coordinate and its extent, with from not above to, as mergeRules
// builds it.
struct Span {
    double at;  // y of a horizontal rule, x of a vertical one
    double from, to;
    double width;
};

// Sorts by width, place and start, so that one sweep can join neighbours: at the same place, 0-50,
// 50-100 and 120-150 become 0-100 and 120-150.
void joinSpans(std::vector<Span>& spans, bool horizontal, std::vector<Rule>& out) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        if (a.width != b.width)
            return a.width < b.width;
        if (std::abs(a.at - b.at) > kSamePlace)
            return a.at < b.at;
        return a.from < b.from;
    });
    auto add = [&](const Span& s) {
        Rule rule;
        rule.width = s.width;
        rule.line =
            horizontal ? QLineF(s.from, s.at, s.to, s.at) : QLineF(s.at, s.from, s.at, s.to);
        out.push_back(rule);
    };
    for (size_t i = 0; i < spans.size();) {
        Span run = spans[i];
        size_t j = i + 1;
        for (; j < spans.size(); ++j) {
            const Span& next = spans[j];
            // Compared with the place of the run's first span, not the previous one, so small
            // differences cannot add up along a run.
            if (next.width != run.width || std::abs(next.at - run.at) > kSamePlace ||
                next.from > run.to + kSamePlace)
                break;
            // A span may lie inside the run: 20-40 after 0-100 must not shorten it.
            run.to = std::max(run.to, next.to);
        }
        add(run);
        i = j;
    }
}

void sideRules(const DrawOp& op, unsigned sides, std::vector<Rule>& out) {
    const QRectF& r = op.rect;
    if (sides & FrameLeft)
        out.push_back({QLineF(r.topLeft(), r.bottomLeft())});
    if (sides & FrameRight)
        out.push_back({QLineF(r.topRight(), r.bottomRight())});
    if (sides & FrameTop)
        out.push_back({QLineF(r.topLeft(), r.topRight())});
    if (sides & FrameBottom)
        out.push_back({QLineF(r.bottomLeft(), r.bottomRight())});
}

struct PlacedImage {
    size_t op;
    QRectF rect;
};

// Whether an image drawn after the op would cover the rule.
bool covered(const Rule& rule, size_t op, const std::vector<PlacedImage>& images) {
    const double pad = rule.width / 2 + 1;  // the pen's half width, and its antialiased edge
    // Normalized because a line may run backwards. The padding also gives a straight line's box an
    // area, without which intersects would be false.
    const QRectF box =
        QRectF(rule.line.p1(), rule.line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
    for (const PlacedImage& image : images) {
        if (image.op > op && image.rect.intersects(box))
            return true;
    }
    return false;
}

}  // namespace

std::vector<Rule> mergeRules(std::vector<Rule> rules) {
    std::vector<Span> horizontal, vertical;
    std::vector<Rule> others;
    for (const Rule& rule : rules) {
        const QPointF a = rule.line.p1(), b = rule.line.p2();
        // Tested first, so a rule whose ends coincide counts as horizontal. Slanted rules go to
        // others and keep their order.
        if (std::abs(a.y() - b.y()) <= kSamePlace)
            horizontal.push_back(
                {a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x()), rule.width});
        else if (std::abs(a.x() - b.x()) <= kSamePlace)
            vertical.push_back({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y()), rule.width});
        else
            others.push_back(rule);
    }
    std::vector<Rule> out;
    out.reserve(horizontal.size() + vertical.size() + others.size());
    joinSpans(horizontal, true, out);
    joinSpans(vertical, false, out);
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

void finishPage(PreparedPage& page) {
    if (page.finished)
        return;
    // A rule under an image drawn after it must keep its place in the
    // drawing order.
    std::vector<PlacedImage> images;
    for (size_t i = 0; i < page.ops.size(); ++i) {
        if (page.ops[i].kind == DrawOp::Kind::Image)
            images.push_back({i, page.ops[i].rect});
    }
    std::vector<Rule> rules;
    std::vector<Rule> own;
    for (size_t i = 0; i < page.ops.size(); ++i) {
        DrawOp& op = page.ops[i];
        op.ownRules = 0;
        if (op.kind == DrawOp::Kind::Line) {
            // A line op runs from corner to corner of its rect: x 10, y 20, width 100, height 0 is
            // the rule from (10, 20) to (110, 20).
            const Rule rule{QLineF(op.rect.topLeft(), op.rect.bottomRight())};
            if (covered(rule, i, images))
                op.ownRules = FrameAll;
            else
                rules.push_back(rule);
        } else if (op.kind == DrawOp::Kind::Text && op.frame) {
            // Sides are judged one by one, so a frame can keep one with its op and give up the
            // rest. A single side per call also means that own holds exactly one rule.
            for (unsigned side : {FrameLeft, FrameRight, FrameTop, FrameBottom}) {
                if (!(op.frame & side))
                    continue;
                own.clear();
                sideRules(op, side, own);
                if (covered(own.front(), i, images))
                    op.ownRules |= side;
                else
                    rules.push_back(own.front());
            }
        }
    }
    page.rules = mergeRules(std::move(rules));
    page.finished = true;
}

}  // namespace zx::report
