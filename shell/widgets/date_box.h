#pragma once
#include <QDateEdit>

// A date box that may be empty, as a date column may be NULL: shows
// "dd.mm.yyyy" with a calendar to drop down, or nothing. Delete or
// Backspace on the whole text empties it.
class DateBox : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // The date shown; invalid when the box is empty.
    QDate value() const;
    // An invalid date empties the box.
    void setValue(const QDate &date);
    bool isEmpty() const { return !value().isValid(); }
    // Whether Delete or Backspace may empty a box that shows a date (on by
    // default); off where a date may be missing only in stored data.
    void setErasable(bool erasable) { m_erasable = erasable; }

signals:
    // The user or the program changed the date (or emptied the box).
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_erasable = true;
};
