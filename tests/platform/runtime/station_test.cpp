#include "platform/runtime/station.h"

#include <gtest/gtest.h>
#include <QHostAddress>

#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

TEST(Station, KnowsItsUserAndName) {
    EXPECT_FALSE(userName().isEmpty());
    EXPECT_FALSE(computerName().isEmpty());
    EXPECT_FALSE(computerName().contains(QLatin1Char('.')));
}

TEST(Station, ResolvesHostNamesToIPv4) {
    EXPECT_EQ(resolveIPv4(QStringLiteral("127.0.0.1")), QStringList({"127.0.0.1"}));
    EXPECT_TRUE(resolveIPv4(QStringLiteral("localhost")).contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(resolveIPv4(QStringLiteral("no-such-host.invalid")).isEmpty());
    EXPECT_TRUE(resolveIPv4(QString()).isEmpty());
}

TEST(Station, AlwaysHasAnIPv4Address) {
    const QStringList addresses = stationIPv4Addresses();
    ASSERT_FALSE(addresses.isEmpty());
    for (const QString& text : addresses) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(QHostAddress(text).protocol(), QAbstractSocket::IPv4Protocol);
    }
}

}  // namespace
}  // namespace zx
