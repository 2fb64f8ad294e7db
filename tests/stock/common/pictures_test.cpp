#include "stock/common/pictures.h"
#include "support/app_folder.h"

#include "platform/appdirs.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

class Pictures : public AppFolderTest
{
protected:
    QString makePicture(const QString &name, const QColor &colour = Qt::red)
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
};

} // namespace

TEST_F(Pictures, FoldersComeFromTheSettingsOrTheProgramFolder)
{
    EXPECT_EQ(pictures::CardPictureDir("003"), dir.path() + "/resimler/003/");
    EXPECT_EQ(pictures::AddressPictureDir(), dir.path() + "/resimler/adresdef/");
    ini().writeString("AYARLAR", "sres", "/veri/stok");
    ini().writeString("AYARLAR", "ares", "/veri/adres/");
    EXPECT_EQ(pictures::CardPictureDir("003"), "/veri/stok/003/");
    EXPECT_EQ(pictures::AddressPictureDir(), "/veri/adres/adresdef/");
}

TEST_F(Pictures, FileNames)
{
    EXPECT_EQ(pictures::CardPictureName(57, "/tmp/foto.JPG"), "57.JPG");
    EXPECT_EQ(pictures::CardPictureName(57, "/tmp/foto"), "57");
    const QDateTime moment(QDate(2026, 3, 12), QTime(14, 5, 33, 123));
    EXPECT_EQ(pictures::AddressPictureName(17, moment, "/x/a.jpg"), "1712 14 05 33 123 .jpg");
    const QDateTime early(QDate(2026, 3, 2), QTime(4, 5, 3, 7));
    EXPECT_EQ(pictures::AddressPictureName(17, early, "/x/a.png"), "1702 04 05 03 07 .png");
}

// A name read from the database is used only as a file inside the folder.
TEST_F(Pictures, StoredNamesAreBareFileNames)
{
    const struct {
        const char *name;
        bool bare;
    } cases[] = {{"57.png", true},      {"1712 14 05 33 123 .jpg", true}, {"", false},
                 {"../57.jpg", false},  {"..", false},                    {".", false},
                 {"a/b.jpg", false},    {"a\\b.jpg", false},              {"/etc/passwd", false},
                 {"x..jpg", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(pictures::IsBareFileName(c.name), c.bare) << c.name;
        EXPECT_EQ(pictures::StoredPicturePath("/p/", c.name).isEmpty(), !c.bare) << c.name;
    }
    QFile outside(path("secret.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    QDir().mkpath(path("pics"));
    EXPECT_FALSE(pictures::RemovePicture(path("pics"), "../secret.txt"));
    EXPECT_TRUE(QFile::exists(path("secret.txt")));
}

// The fit option: any non-zero number turns it on in the card editor, only
// "1" in the address book.
TEST_F(Pictures, FitOption)
{
    EXPECT_FALSE(pictures::CardPictureFit());
    EXPECT_FALSE(pictures::AddressPictureFit());
    ini().writeString("AYARLAR", "resimotosigdir", "2");
    EXPECT_TRUE(pictures::CardPictureFit());
    EXPECT_FALSE(pictures::AddressPictureFit());
    pictures::WritePictureFit(true);
    EXPECT_EQ(ini().readString("AYARLAR", "resimotosigdir"), "1");
    EXPECT_TRUE(pictures::AddressPictureFit());
}

// A staged copy leaves the folder untouched until it is committed.
TEST_F(Pictures, StagedCopyReplacesTheTargetOnlyOnCommit)
{
    const QString folder = path("resimler/001/");
    const QString source = makePicture("yeni.png", Qt::blue);
    QDir().mkpath(folder);
    QFile::copy(makePicture("eski.png", Qt::red), folder + "57.png");
    const qint64 oldSize = QFileInfo(folder + "57.png").size();
    {
        pictures::StagedCopy copy;
        ASSERT_TRUE(copy.stage(source, folder, "57.png"));
        EXPECT_EQ(QImage(folder + "57.png").pixelColor(0, 0), QColor(Qt::red));
    } // discarded
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"57.png"});
    EXPECT_EQ(QFileInfo(folder + "57.png").size(), oldSize);

    pictures::StagedCopy copy;
    ASSERT_TRUE(copy.stage(source, folder, "57.png"));
    ASSERT_TRUE(copy.commit());
    EXPECT_EQ(QImage(folder + "57.png").pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"57.png"});

    pictures::StagedCopy missing;
    EXPECT_FALSE(missing.stage(path("yok.jpg"), folder, "58.jpg"));
    EXPECT_FALSE(missing.error().isEmpty());
    EXPECT_FALSE(missing.stage(source, folder, "../58.jpg"));
    EXPECT_TRUE(pictures::SameFile(folder + "57.png", folder + "../001/57.png"));
    EXPECT_FALSE(pictures::SameFile(folder + "57.png", source));
}

// The picture folder is a setting and a company code may name any folder:
// a card's picture "7.dat" of company "Veriler", its folder set to the
// program folder, is the label group of that name. Neither copying a
// picture there nor removing the card's old one touches it.
TEST_F(Pictures, APictureNeverReplacesOrRemovesALabelGroup)
{
    appdirs::setAppDir(dir.path());
    ini().writeString("AYARLAR", "sres", dir.path());
    const QString folder = pictures::CardPictureDir("Veriler");
    ASSERT_EQ(folder, dir.path() + "/Veriler/");
    QDir().mkpath(folder);
    QFile group(folder + "7.dat");
    ASSERT_TRUE(group.open(QIODevice::WriteOnly));
    group.close(); // a new group is empty until its table is made
    const QString source = path("resim.dat");
    ASSERT_TRUE(QFile::copy(makePicture("resim.png"), source));

    pictures::StagedCopy copy;
    EXPECT_FALSE(copy.stage(source, folder, pictures::CardPictureName(7, source)) && copy.commit());
    EXPECT_TRUE(copy.error().startsWith("Bu dosya programın açık veri tabanına ait; seçilemez."))
        << copy.error().toStdString();
    EXPECT_FALSE(pictures::RemovePicture(folder, "7.dat"));
    EXPECT_EQ(QFileInfo(folder + "7.dat").size(), 0) << "the group was replaced or removed";
    appdirs::setAppDir({});
}
