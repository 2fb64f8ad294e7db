#include "shell/applog.h"
#include "shell/frm_error_form.h"
#include "support/app_folder.h"

#include "platform/modal.h"

#include <QDateTime>
#include <QLabel>

using ErrorReporting = AppFolderTest;

// The program's failure path of the data layer: a log record, then the
// error window with the tag and the error followed by the statement.
TEST_F(ErrorReporting, FailureIsLoggedAndShownInTheErrorWindow)
{
    InstallSqlFailureReporting();
    QString shownTag, shownText;
    modal::ScopedHandler answer([&](QDialog *d) {
        auto *f = qobject_cast<Terror_form *>(d);
        EXPECT_NE(f, nullptr);
        if (f) {
            shownTag = f->MessageType->text();
            shownText = f->errorText();
        }
        return int(QDialog::Accepted);
    });
    ReportSqlFailure("SQLFILTER", "no such table", "SELECT 1");
    LogDataEvent("silindi");
    dbreport::setFailureHandler({});
    dbreport::setLogHandler({});

    EXPECT_EQ(shownTag, "SQLFILTER");
    EXPECT_EQ(shownText, "no such table\r\r\nSELECT 1");
    QStringList lines;
    ReadAppLog(lines, AppLogFileName(QDateTime::currentDateTime()));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("Mesaj:SQLFILTER>no such table  SELECT 1")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("Mesaj:silindi"));
}
