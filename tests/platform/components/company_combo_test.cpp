/*
 * Checks a combo box whose entries are paired by index with a separate list of codes. Its change
 * event belongs to the user's choice, not to an index set by code.
 */
#include "platform/components/company_combo.h"

#include <gtest/gtest.h>

#include "platform/runtime/exceptions.h"

namespace {

TEST(CompanyComboTest, OnChangeRunsWhenTheUserPicksNotWhenCodeSetsTheIndex) {
    zx::TWsCmbCodigo combo;
    combo.Codigos = {QStringLiteral("5"), QStringLiteral("7")};
    combo.addItems({QStringLiteral("Cinco"), QStringLiteral("Siete")});
    int changes = 0;
    combo.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &combo);
        ++changes;
    };
    combo.setItemIndex(1);
    EXPECT_EQ(changes, 0);
    combo.choose(0);
    combo.choose(0);  // the current entry again counts as a change
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo.selectedCode(), QStringLiteral("5"));
    EXPECT_EQ(combo.property("Codigos").toStringList(), combo.Codigos);
}

TEST(CompanyComboTest, NoSelectedEntryIsAnIndexError) {
    zx::TWsCmbCodigo combo;
    EXPECT_THROW(combo.selectedCode(), zx::Error);
    // The entry exists but Codigos is still empty, so index 0 is valid for the items and out of
    // range for the codes.
    combo.addItem(QStringLiteral("Sin código"));
    combo.setItemIndex(0);
    EXPECT_THROW(combo.selectedCode(), zx::Error);
}

}  // namespace
