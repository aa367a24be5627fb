/*
 * Clicks a calendar button and fills a navigator without showing a window. The date picker is
 * replaced by a callback, so a click runs to its end with no dialog, and the handler reads the
 * outcome from the button that sent the event.
 */
#include <gtest/gtest.h>

#include "platform/components/calendar_button.h"
#include "platform/components/navigator.h"
#include "platform/runtime/application.h"
#include "platform/runtime/date_time.h"

namespace {

TEST(CalendarButtonTest, FechaSeleccionadaHoldsThePickDuringOnClick) {
    zx::TWsFecha button;
    std::optional<QDate> pick = QDate(2024, 3, 15);
    button.pickDate = [&](zx::TWsFecha&) { return pick; };
    QStringList seen;
    button.OnClick = [&](QObject* sender) {
        seen << static_cast<zx::TWsFecha*>(sender)->FechaSeleccionada;
    };
    button.Click();
    // The callback captured pick by reference, so from here it returns no date. OnClick still runs
    // and finds "Unknown" instead of the earlier date.
    pick.reset();
    button.Click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0), zx::dateToText(zx::DateTime::encodeDate(2024, 3, 15)));
    EXPECT_EQ(seen.at(1), QStringLiteral("Unknown"));
}

TEST(NavigatorTest, TwelveButtonsAndTwelveHintTexts) {
    zx::TWNavegador navigator;
    EXPECT_EQ(zx::TWNavegador::BtnHintOpcion().size(), 12);
    EXPECT_EQ(navigator.buttons().size(), 12);
    EXPECT_TRUE(navigator.hints().isEmpty());
    navigator.setHints(zx::TWNavegador::BtnHintOpcion());
    EXPECT_EQ(navigator.buttons().at(0)->toolTip(), zx::TWNavegador::BtnHintOpcion().at(0));
}

}  // namespace
