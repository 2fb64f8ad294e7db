/*
 * Test fixture for the label window. SetUp runs before each test body, so the application folder,
 * cleared clock and report file exist before start() builds and shows a Tbarform. Helpers then
 * write files and settings into that folder, add labels to the window's table and click a report
 * type button.
 */
#pragma once
// The label program's window in a folder of its own, with the report file
// that printing asks for, and messages recorded instead of shown.
#include "label/label_table.h"
#include "label/layout_panel.h"
#include "label/frm_barform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class VovadaWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setApplicationName(QStringLiteral("Vovada Basım"));
        appdirs::setAppDir(dir.path());
        Tbarform::setClock({});
        writeFile(QStringLiteral("rapx.rtm"), "report\r\n");
    }
    void TearDown() override
    {
        // Both are set through static setters, so clearing them keeps one test's state from
        // reaching the next.
        appdirs::setAppDir({});
        Tbarform::setClock({});
    }

    std::unique_ptr<Tbarform> start()
    {
        auto w = std::make_unique<Tbarform>();
        w->show();
        return w;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        // An ASSERT in a void helper ends only the helper, so the test goes on after a failed
        // open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void setting(const QString &key, const QString &value)
    {
        IniFile(path(QStringLiteral("ayarlar.ini"))).writeString(QStringLiteral("genel"), key, value);
    }
    static void addLabels(Tbarform &w, const std::vector<LabelRecord> &labels)
    {
        // appendMany is given the count and a function from index to label; the indexes run over
        // the vector.
        ASSERT_TRUE(w.table()->appendMany(static_cast<qint64>(labels.size()),
                                          [&](qint64 i) { return labels[static_cast<size_t>(i)]; }));
    }
    static void chooseReportType(Tbarform &w, int type) { w.rapor_turu->button(type)->click(); }

    QTemporaryDir dir;
    msg::Recorder messages;
};
