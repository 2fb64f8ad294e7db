#include "stock/common/stock_text.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {
// Types text key by key, Turkish letters included (QTest knows ASCII keys only).
void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}
} // namespace

// A code or name has one stored form: what the duplicate checks count, the
// write stores and the movements carry.
TEST(StockText, CodesAndNamesAreNormalisedOnce)
{
    const struct {
        const char *typed, *code, *name;
    } cases[] = {
        {"A'B", "A B", "A B"},
        {"  kalem! ", "KALEM", "kalem"},
        {"a*b^c%d\"e", "ABCDE", "abcde"},
        {"istanbul ılık", "İSTANBUL ILIK", "istanbul ılık"},
        {"şeker çğüö", "ŞEKER ÇĞÜÖ", "şeker çğüö"},
        {"âb", "âB", "âb"},
        {"' x '", "X", "x"},
        {"'''", "", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NormalizeStockCode(QString::fromUtf8(c.typed)), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(NormalizeStockName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.name)) << c.typed;
    }
    // Cut to the column, with no blank left at the cut.
    EXPECT_EQ(NormalizeStockCode(QString(30, 'x')), QString(22, 'X'));
    EXPECT_EQ(NormalizeStockCode(QString(21, 'x') + " y"), QString(21, 'X'));
    EXPECT_EQ(NormalizeStockName(QString(100, u'ş')).size(), 80);
    EXPECT_EQ(StoredText("O'Neil", 40), "O Neil");
    EXPECT_EQ(StoredText(QString(50, 'a'), 40).size(), 40);
}

// Typing into a code field upper-cases by the Turkish table and swallows the
// forbidden characters; a text field only swallows them.
TEST(StockText, KeyRulesOfCodeAndTextFields)
{
    QWidget w;
    auto *code = new QLineEdit(&w);
    auto *name = new QLineEdit(&w);
    InstallCodeKeys(code);
    InstallTextKeys(name);
    w.show();
    type(code, "ab'i!ı*ş%^\"");
    EXPECT_EQ(code->text(), "ABİIŞ");
    type(name, "kalem 'kırmızı'!");
    EXPECT_EQ(name->text(), "kalem kırmızı");
}

// An editable combo box gets the keys itself and hands them to its line edit
// past the line edit's filters: the rules hold on the combo box, also after
// it turned editable or got a new line edit, and on its line edit alike.
TEST(StockText, KeyRulesOfDropDownTexts)
{
    QWidget w;
    auto *text = new QComboBox(&w);
    text->setEditable(true);
    auto *code = new QComboBox(&w);
    auto *locked = new QComboBox(&w);
    locked->addItems({"!A", "B"});
    InstallTextKeys(text);
    InstallCodeKeys(code);
    InstallTextKeys(locked);
    w.show();
    type(text, "a'b!c");
    EXPECT_EQ(text->currentText(), "abc");
    type(text->lineEdit(), "%d");
    EXPECT_EQ(text->currentText(), "abcd");
    code->setEditable(true);
    type(code, "ki*ş");
    EXPECT_EQ(code->currentText(), "KİŞ");
    code->setEditable(false);
    code->setEditable(true); // a new line edit
    InstallCodeKeys(code);
    type(code, "i^");
    EXPECT_EQ(code->currentText(), "İ");
    type(code->lineEdit(), "ı\"");
    EXPECT_EQ(code->currentText(), "İI");
    // A locked list searches its items by the typed key, ! included.
    locked->setCurrentIndex(1);
    type(locked, "!");
    EXPECT_EQ(locked->currentText(), "!A");
}
