/*
 * Turns a typed group name or a date into the file name of a group.
 */
#include "label/group_names.h"

QString groupFileName(const QString &typed)
{
    QString name = typed.trimmed();
    if (name.isEmpty() || name.size() > kGroupNameMax)
        return {};
    // Example: " Çay/2 " trims to "Çay/2", then Ç and / become "_", giving "_ay_2.dat".
    static const QString replaced = QStringLiteral(" \"*/:<>?\\|ÇĞÖÜİçğöüı");
    for (QChar &c : name)
        if (replaced.contains(c))
            c = u'_';
    return name + QStringLiteral(".dat");
}

QString dailyGroupFileName(const QDate &day)
{
    return day.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".dat");
}
