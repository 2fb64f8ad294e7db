#include "shell/widgets/fixed_edit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with the edit and a second control to move the focus to.
struct Form {
    QWidget window;
    FixedEdit *edit = new FixedEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    Form()
    {
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }
    void enter() { edit->setFocus(Qt::TabFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    void type(const QString &text)
    {
        enter();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

} // namespace

// The value is kept to the ten-thousandth whatever the mask shows, and
// looking at a field (in and out without typing) never changes it.
TEST(FixedEdit, KeepsTheExactValueBehindTheMask)
{
    Form f;
    QSignalSpy changed(f.edit, &FixedEdit::valueChanged);
    f.edit->setValue(12345678); // 1.234,5678
    EXPECT_EQ(f.edit->text(), "1.234,568");
    changed.clear();
    f.enter();
    EXPECT_EQ(f.edit->text(), "1234,5678");
    f.leave();
    EXPECT_EQ(f.edit->value(), 12345678);
    EXPECT_EQ(f.edit->text(), "1.234,568");
    EXPECT_EQ(changed.count(), 0);

    f.edit->setDisplayMask("#,###0.##");
    EXPECT_EQ(f.edit->text(), "1.234,57");
    EXPECT_EQ(f.edit->value(), 12345678);
}

TEST(FixedEdit, TypedText)
{
    const struct {
        const char *typed;
        Fixed value; // the value after leaving the field
        const char *shown;
    } cases[] = {
        {"12,5", 125000, "12,5"},
        {"12.5", 125000, "12,5"},
        {"-3", -30000, "-3"},
        {"1.234,56789", 12345679, "1.234,568"},
        {"", 0, "0"},
        {"0,00004", 0, "0"},
        // Text that is no number when the field is left gives way to the
        // value the field had before.
        {"1,2,3.4,5", 70000, "7"},
        {"-", 70000, "7"},
        {"9999999999999999", 70000, "7"},
    };
    for (const auto &c : cases) {
        Form f;
        f.edit->setValue(70000);
        f.type(QString::fromUtf8(c.typed));
        f.leave();
        EXPECT_EQ(f.edit->value(), c.value) << c.typed;
        EXPECT_EQ(f.edit->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(FixedEdit, RefusesLettersAndSignalsEachNewValue)
{
    Form f;
    QSignalSpy changed(f.edit, &FixedEdit::valueChanged);
    f.type("1a2");
    EXPECT_EQ(f.edit->text(), "12");
    EXPECT_EQ(f.edit->value(), 120000);
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<Fixed>(), 120000);

    changed.clear();
    f.edit->stepBy(-kFixedScale);
    EXPECT_EQ(f.edit->value(), 110000);
    f.edit->setValue(110000);
    EXPECT_EQ(changed.count(), 1);
}
