// The error-report export file: whatever the report texts hold, the written
// INI file reads back through QSettings to the same sections and texts. The
// program never reads the file itself; the publisher's side does.
#include <QFile>
#include <QSettings>

#include "FuzzSupport.h"
#include "core/context/TGlobe.h"
#include "core/feedback/TReportTestError.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_file;

// Records split at byte 0x1E, each record's fields at 0x1F: AllTestID,
// Answer, RightAnswer, OtherError.
TReportErrorArr Records(const QByteArray &bytes)
{
    TReportErrorArr records;
    for (const QByteArray &record : bytes.split('\x1E')) {
        const QList<QByteArray> fields = record.split('\x1F');
        TReportErrorRec rec;
        rec.ReportErrorID = int(records.size()) + 1;
        rec.AllTestID = fields.value(0).toInt();
        rec.Answer = QString::fromUtf8(fields.value(1));
        rec.RightAnswer = QString::fromUtf8(fields.value(2));
        rec.OtherError = QString::fromUtf8(fields.value(3));
        records.append(rec);
    }
    return records;
}

void CheckValue(QSettings &ini, const QString &key, const QString &expected)
{
    const QVariant value = ini.value(key);
    FuzzSupport::Check(value.typeId() == QMetaType::QString && value.toString() == expected,
                       "QSettings reads back the text written",
                       key + u": <"_s + expected + u"> read as <"_s + value.toString() + u"> of type "_s
                           + QString::fromLatin1(value.typeName()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    FuzzSupport::BuildGlobeOnRuntimeCopy();
    g_file = FuzzSupport::ScratchDir() + QStringLiteral("export%1.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TReportErrorArr records = Records(FuzzSupport::Bytes(data, size));
    // QSettings keeps what it read of a file by name: a fresh name each run.
    static int run = 0;
    const QString fileName = g_file.arg(++run);
    TReportTestError().ExportErrors(records, fileName);
    {
        QSettings ini(fileName, QSettings::IniFormat);
        FuzzSupport::Check(ini.status() == QSettings::NoError, "QSettings reads the file");
        QStringList groups = {QStringLiteral("AppInfo")};
        for (const TReportErrorRec &rec : records)
            groups.append(QString::number(rec.ReportErrorID));
        QStringList read = ini.childGroups();
        groups.sort();
        read.sort();
        FuzzSupport::Check(read == groups, "one section per record and AppInfo", read.join(u' '));
        CheckValue(ini, QStringLiteral("AppInfo/AppEName"), Globe().AppInfo.AppEName);
        for (const TReportErrorRec &rec : records) {
            const QString section = QString::number(rec.ReportErrorID) + u'/';
            CheckValue(ini, section + u"AllTestID"_s, QString::number(rec.AllTestID));
            CheckValue(ini, section + u"Answer"_s, rec.Answer);
            CheckValue(ini, section + u"RightAnswer"_s, rec.RightAnswer);
            CheckValue(ini, section + u"OtherError"_s, rec.OtherError);
        }
    }
    QFile::remove(fileName);
    return 0;
}
