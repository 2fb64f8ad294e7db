#pragma once
#include "stock/bulk/report_settings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Sayfa Ayarları": paper, size, orientation, margins and output bin of a
// report's page.
class Tpage_tp : public QDialog
{
    Q_OBJECT
public:
    explicit Tpage_tp(QWidget *parent = nullptr);

    QComboBox *PaperSize, *OrientationCB, *OutBinTp;
    QLineEdit *PageWidth, *PageLength, *Topmargin, *BottomMargin, *LeftMargin, *RightMargin;
    QPushButton *btnKaydet, *btnVazgec;

    // The page into the boxes.
    void getObjInf(const ReportPage &page);
    // The boxes into the page, all checked before any is applied; false
    // and `error` (the Turkish message) when a box holds no number.
    bool SetValues(ReportPage &page, QString *error) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
