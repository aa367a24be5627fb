// The ancestor form's exit events on the user's path: real focus changes
// from Tab and mouse clicks, real modal message boxes.
#include "platform/components/client_ancestor_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"

namespace {

// What an exit handler does besides being counted.
enum class OnExit { Accept, RefocusAndRaise, Raise };

class ExitEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        scripted->showWindows = true;  // the message takes the focus away, as a box does
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        zx::application().setOnException({});
        host.resize(400, 200);
        form = new zx::TFrmCliAncestro(&host);
        form->setGeometry(0, 0, 400, 200);
        a = edit("A", 10);
        b = edit("B", 40);
        c = edit("C", 70);
        box = new QCheckBox(QStringLiteral("D"), form);
        box->setObjectName(QStringLiteral("D"));
        box->setGeometry(10, 100, 80, 20);
        for (QLineEdit* e : {a, b}) {
            form->setOnExit(e, [this](QObject* sender) {
                auto* left = static_cast<QLineEdit*>(sender);
                exits << left->objectName();
                const OnExit what = left == a ? onExitA : onExitB;
                if (what == OnExit::RefocusAndRaise) {
                    left->setFocus();
                }
                if (what != OnExit::Accept) {
                    throw zx::Error(QStringLiteral("Formato de Fecha incorrecto"));
                }
            });
        }
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // The window gave its first control the focus; the user starts in C.
        c->setFocus(Qt::OtherFocusReason);
        exits.clear();
    }

    void TearDown() override { zx::setDialogs(std::move(previous)); }

    QLineEdit* edit(const char* name, int top) {
        auto* e = new QLineEdit(form);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(10, top, 100, 22);
        return e;
    }

    QString focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    int messages() const { return int(dialogs->shown.size()); }

    QWidget host;
    zx::TFrmCliAncestro* form = nullptr;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QLineEdit* c = nullptr;
    QCheckBox* box = nullptr;
    OnExit onExitA = OnExit::Accept;
    OnExit onExitB = OnExit::Accept;
    QStringList exits;
    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
};

TEST_F(ExitEventsTest, LeavingAControlRunsItsExitOnceWhateverTheHandlerDoes) {
    const struct {
        const char* what;
        OnExit onExitA;
        bool byMouse;  // click the check box instead of pressing Tab
        const char* focusAfter;
        int messages;
    } cases[] = {
        {"Tab, accepted", OnExit::Accept, false, "B", 0},
        {"Tab, refused with the focus given back", OnExit::RefocusAndRaise, false, "A", 1},
        {"Tab, refused without moving the focus", OnExit::Raise, false, "B", 1},
        {"click, accepted", OnExit::Accept, true, "D", 0},
        {"click, refused with the focus given back", OnExit::RefocusAndRaise, true, "A", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        onExitA = OnExit::Accept;
        onExitB = OnExit::Accept;
        a->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focused(), QStringLiteral("A"));
        exits.clear();
        dialogs->shown.clear();
        onExitA = k.onExitA;
        onExitB = OnExit::RefocusAndRaise;  // B must not run: the focus only passes
        if (k.byMouse) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
        } else {
            QTest::keyClick(a, Qt::Key_Tab);
        }
        QApplication::processEvents();
        EXPECT_EQ(exits, QStringList{QStringLiteral("A")});
        EXPECT_EQ(messages(), k.messages);
        EXPECT_EQ(focused(), QString::fromLatin1(k.focusAfter));
        EXPECT_EQ(zx::application().modalLevel(), 0);
    }
}

// A control the handler pulled the focus through never had it: leaving it
// runs nothing, and its own exit runs only once the user has been in it.
TEST_F(ExitEventsTest, AControlTheFocusOnlyPassedThroughRunsNoExit) {
    a->setFocus(Qt::OtherFocusReason);
    onExitA = OnExit::RefocusAndRaise;
    onExitB = OnExit::Raise;
    QTest::keyClick(a, Qt::Key_Tab);  // A refuses: the focus goes to B and back at once
    QApplication::processEvents();
    EXPECT_EQ(exits, QStringList{QStringLiteral("A")});
    EXPECT_EQ(focused(), QStringLiteral("A"));

    onExitA = OnExit::Accept;
    onExitB = OnExit::Accept;
    exits.clear();
    QTest::keyClick(a, Qt::Key_Tab);
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(exits, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(focused(), QStringLiteral("C"));
    EXPECT_EQ(messages(), 1);
}

// A message box, a popup or another window takes the focus: no exit.
TEST_F(ExitEventsTest, AWindowTakingTheFocusIsNoExit) {
    a->setFocus(Qt::OtherFocusReason);
    zx::dialogs().information(QStringLiteral("Aviso"));
    QApplication::processEvents();
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_EQ(focused(), QStringLiteral("A"));
    // And A is still the control the user is in.
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(exits, QStringList{QStringLiteral("A")});
}

TEST_F(ExitEventsTest, AnUnboundControlRunsNothingAndUnbindingStops) {
    c->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(exits.isEmpty());
    form->setOnExit(a, {});
    a->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_EQ(focused(), QStringLiteral("B"));
}

}  // namespace
