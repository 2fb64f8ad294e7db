#include "shell/widgets/text_keys.h"

#include "platform/turkish_text.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

class TextKeys : public QObject
{
public:
    TextKeys(QObject *parent, KeyCase keyCase, QString swallowed)
        : QObject(parent), m_case(keyCase), m_swallowed(std::move(swallowed))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // A drop-down list that takes no typing searches its items by key.
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && !combo->isEditable())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        QString out;
        for (const QChar c : typed) {
            const QChar u = m_case == KeyCase::TurkishUpper ? TurkishUpperChar(c) : c;
            if (!m_swallowed.contains(u))
                out += u;
        }
        if (out == typed)
            return false;
        // The changed key goes to the edit in place of the typed one; it
        // passes this filter unchanged the second time.
        if (!out.isEmpty()) {
            QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), out, key->isAutoRepeat(),
                              static_cast<ushort>(key->count()));
            QApplication::sendEvent(watched, &changed);
        }
        return true;
    }

private:
    KeyCase m_case;
    QString m_swallowed;
};

} // namespace

void installTextKeys(QWidget *edit, KeyCase keyCase, const QString &swallowed)
{
    const auto install = [&](QWidget *target) {
        static const char *const kInstalled = "textKeysInstalled";
        if (target->property(kInstalled).toBool())
            return;
        target->setProperty(kInstalled, true);
        target->installEventFilter(new TextKeys(target, keyCase, swallowed));
    };
    // The keys of an editable combo box go to the combo box, which hands them
    // to its line edit past the line edit's filters; keys sent to the line
    // edit itself meet its own filter.
    install(edit);
    if (auto *combo = qobject_cast<QComboBox *>(edit); combo && combo->lineEdit())
        install(combo->lineEdit());
}

} // namespace ui
