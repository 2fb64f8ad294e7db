#pragma once
// A throw-away program folder for tests that read and write the settings file.
#include "db/program_globals.h"
#include "shell/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class AppFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramGlobals::AppDir = dir.path() + "/";
    }
    void TearDown() override { ProgramGlobals::AppDir.clear(); }
    IniFile ini() const { return Ayarlar(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};
