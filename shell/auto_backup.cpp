#include "shell/auto_backup.h"

#include "platform/files.h"
#include "platform/messages.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "db/sql_literals.h"
#include "db/program_globals.h"
#include "shell/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace ProgramGlobals;

QString BackupFileName(int counter)
{
    return QStringLiteral("zvk00") + QString::number(counter) + QStringLiteral(".bak");
}

int NextBackupCounter(int counter)
{
    return counter > 50 ? 1 : counter + 1;
}

bool WriteCheckFile(const QString &folder, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    return writeFileAtomic(QDir(folder).filePath(QStringLiteral("rwok.txt")),
                           "RW_OK." + now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).toUtf8() + "\r\n", error);
}

namespace {

bool addToZip(QuaZip &zip, const QString &source, const QString &name, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = source + QStringLiteral(": ") + in.errorString();
        return false;
    }
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name, source))) {
        *error = QStringLiteral("zip: %1").arg(out.getZipError());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("zip: %1").arg(out.getZipError());
            return false;
        }
    }
    out.close();
    if (out.getZipError() != 0) {
        *error = QStringLiteral("zip: %1").arg(out.getZipError());
        return false;
    }
    return true;
}

} // namespace

bool WriteSqliteBackupZip(QSqlDatabase &db, const QString &settingsFile, const QString &zipPath, QString *error)
{
    QTemporaryDir work(workDirTemplate());
    if (!work.isValid()) {
        *error = work.errorString();
        return false;
    }
    const QString copy = work.filePath(QStringLiteral("Stok_DB.sqlite"));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("VACUUM INTO ") + QuotedStr(copy))) {
        *error = q.lastError().text();
        return false;
    }

    const QString partial = zipPath + QStringLiteral(".part");
    QFile::remove(partial);
    {
        QuaZip zip(partial);
        if (!zip.open(QuaZip::mdCreate)) {
            *error = QStringLiteral("zip: %1").arg(zip.getZipError());
            return false;
        }
        bool ok = addToZip(zip, copy, QStringLiteral("Stok_DB.sqlite"), error);
        if (ok && QFileInfo::exists(settingsFile))
            ok = addToZip(zip, settingsFile, QStringLiteral("Ayarlar.ini"), error);
        zip.close();
        if (ok && zip.getZipError() != 0) {
            *error = QStringLiteral("zip: %1").arg(zip.getZipError());
            ok = false;
        }
        if (!ok) {
            QFile::remove(partial);
            return false;
        }
    }
    if (QFileInfo::exists(zipPath) && !QFile::remove(zipPath)) {
        QFile::remove(partial);
        *error = zipPath + QStringLiteral(": silinemedi");
        return false;
    }
    if (!QFile::rename(partial, zipPath)) {
        QFile::remove(partial);
        *error = zipPath + QStringLiteral(": yazılamadı");
        return false;
    }
    return true;
}

bool RunExitBackup(QSqlDatabase &db, bool embedded)
{
    if (!embedded) {
        msg::dialog(msg::Kind::Information,
                    QStringLiteral("\r\nVeri tabanı bir sunucuda çalışıyor; yedeği sunucunun kendi yedekleme "
                                   "düzeniyle alınmalıdır.\r\n\r\nOtomatik yedek alınmadı."));
        return false;
    }
    if (!QDir().mkpath(AutoBackupDir)) {
        msg::box(QString(), QStringLiteral("Hata Oluştu : [") + AutoBackupDir + QStringLiteral("] Dizin oluşturulamadı"),
                 msg::Icon::Error);
        return false;
    }
    QString error;
    if (!WriteCheckFile(AutoBackupDir, &error)) {
        msg::box(QString(), QStringLiteral("Hata Oluştu : ") + error, msg::Icon::Error);
        return false;
    }

    IniFile ini = Ayarlar();
    const int n = ini.readInteger(QStringLiteral("AutoBackup"), ActiveCompanyCode, 1);
    const QString target = QDir(AutoBackupDir).filePath(BackupFileName(n));

    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->showNow(QStringLiteral("Yedekleme işlemi sürüyor... Lütfen bekleyin..."));
    const bool ok = WriteSqliteBackupZip(db, AyarlarPath(), target, &error);
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->hide();
    if (!ok) {
        msg::box(QString(), QStringLiteral("Hata Oluştu : ") + error, msg::Icon::Error);
        return false;
    }
    ini.writeInteger(QStringLiteral("AutoBackup"), ActiveCompanyCode, NextBackupCounter(n));
    ini.writeString(QStringLiteral("AYARLAR"), QStringLiteral("SONYEDEKLEME"),
                    QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return true;
}
