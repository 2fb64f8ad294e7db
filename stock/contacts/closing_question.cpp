/*
 * Asks whether a window with unsaved changes may close, in one of two forms depending on whether
 * the user may save.
 */
#include "stock/contacts/closing_question.h"

#include "platform/messages.h"

bool MayCloseOverChanges(QWidget *owner, bool maySave, const QString &noRight, const std::function<bool()> &save)
{
    // No save is offered where saving would only put the record back.
    if (!maySave)
        return msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\n") + noRight +
                                                      QStringLiteral("\r\n\r\nDeğişiklikler iptal edilsin mi?"),
                        msg::Icon::Warning, msg::Yes | msg::No, msg::No, owner) == msg::Yes;
    switch (msg::dialog(msg::Kind::Confirmation, QStringLiteral("\r\nDeğişiklikler kaydedilsin mi?"),
                        msg::Yes | msg::No | msg::Cancel, msg::Yes, owner)) {
    // The answer follows save's result, so a failed save keeps the window open; Cancel or any
    // other result of the dialog also gives false.
    case msg::Yes: return save();
    case msg::No: return true;
    default: return false;
    }
}
