/*
 * Turns a BankContent into a source folder of JSON files, writing each field as the record holds
 * it but leaving out optional ones whose value equals what BankRules or the record's own position
 * would give. Write asks BankOutputFolder for a temporary folder and stores it in m_writeDir,
 * which every WriteFile call resolves against, so Write must set it before any other writer runs.
 * It then writes bank.json, one chapter file per chapter, the syllabus and the pictures, and only
 * then commits. QuestionObject and ItemObject are static and touch no member state; they choose
 * which fields to emit from the question's type.
 */
#include "BankDumper.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include "BankJsonWriter.h"
#include "BankOutputFolder.h"
#include "BankPictures.h"
#include "BankRules.h"
#include "BankSource.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

namespace {

// A sortId equal to the id is left out: id 3 with sortId 3 gives only id and name, while id 3 with
// sortId 1 also writes sortId 1.
QJsonObject CatalogueObject(const BankCatalogueEntry &entry)
{
    QJsonObject object{{QStringLiteral("id"), entry.id}, {QStringLiteral("name"), entry.name}};
    if (entry.sortId != entry.id)
        object.insert(QStringLiteral("sortId"), entry.sortId);
    return object;
}

QJsonArray TextArray(const QStringList &texts)
{
    return QJsonArray::fromStringList(texts);
}

// An empty text writes no key at all, so an empty field and a missing field read back the same.
void InsertIfNotEmpty(QJsonObject &object, const QString &key, const QString &text)
{
    if (!text.isEmpty())
        object.insert(key, text);
}

// Writes the value only when it differs from the one the build would derive, e.g. order 4 at
// position 4 is dropped but order 7 at position 4 is kept.
void InsertIfDifferent(QJsonObject &object, const QString &key, int value, int derived)
{
    if (value != derived)
        object.insert(key, value);
}

// Material ids become file names only when they are safe as such.
bool IsPlainName(const QString &id)
{
    // One to sixty ASCII letters, digits, underscores or hyphens, so a dot, slash or space keeps
    // an id out of file names; "m-01" passes, "a/b" does not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,60}$"));
    return plain.match(id).hasMatch();
}

}  // namespace

BankDumper::BankDumper(BankContent content, QString outDir) : m_content(std::move(content)), m_outDir(std::move(outDir))
{
}

BankPictures::CopyOutcome BankDumper::Write(const QString &picturesDir)
{
    BankOutputFolder output(m_outDir);
    // Set before any WriteFile call, since WriteFile joins every relative name onto m_writeDir.
    m_writeDir = output.TemporaryName();
    const QDir dir(m_writeDir);
    // The error names the requested folder, not the temporary one the user never sees.
    if (!dir.mkpath(BankSource::ChaptersFolder()) || !dir.mkpath(BankSource::ImagesFolder()))
        throw EInOutError(QStringLiteral("%1: cannot create the folder").arg(m_outDir));
    WriteBankFile();
    // Chapter files are zero-padded to at least three digits or to the width of the largest id,
    // e.g. a largest id of 1250 gives width 4 and chapter 7 becomes chapter-0007.json, so the
    // names sort in id order.
    int maxId = 0;
    for (const BankChapter &chapter : m_content.chapters)
        maxId = std::max(maxId, chapter.id);
    const int idWidth = std::max(3, int(QString::number(maxId).size()));
    for (const BankChapter &chapter : m_content.chapters)
        WriteChapter(chapter, idWidth);
    WriteSyllabus();
    // Stays default-constructed when no pictures folder is given, so nothing is reported as
    // missing.
    BankPictures::CopyOutcome pictures;
    if (!picturesDir.isEmpty())
        pictures = BankPictures::Copy(BankPictures::NamesUsed(m_content), picturesDir,
                                      dir.filePath(BankSource::ImagesFolder()));
    // Commit comes after every write, so an exception from any earlier step leaves the folder
    // uncommitted.
    output.Commit();
    return pictures;
}

void BankDumper::WriteFile(const QString &relativeName, const QByteArray &data) const
{
    SaveFileBytes(data, QDir(m_writeDir).filePath(relativeName));
}

void BankDumper::WriteBankFile() const
{
    // Every appInfo field is written even when empty, except examName, which is left out when
    // empty.
    const BankAppInfo &info = m_content.appInfo;
    QJsonObject appInfo{
        {QStringLiteral("appName"), info.appName},       {QStringLiteral("appEName"), info.appEName},
        {QStringLiteral("appVersion"), info.appVersion}, {QStringLiteral("dbVersion"), info.dbVersion},
        {QStringLiteral("errInfoUrl"), info.errInfoUrl}, {QStringLiteral("email"), info.email},
        {QStringLiteral("homePage"), info.homePage},     {QStringLiteral("showMcTest"), info.showMcTest},
    };
    InsertIfNotEmpty(appInfo, QStringLiteral("examName"), info.examName);
    QJsonArray sources, subjects, styles;
    for (const BankCatalogueEntry &source : m_content.sources)
        sources.append(CatalogueObject(source));
    for (const BankCatalogueEntry &subject : m_content.subjects)
        subjects.append(CatalogueObject(subject));
    for (const BankStyle &style : m_content.styles) {
        QJsonObject object{{QStringLiteral("id"), style.id},
                           {QStringLiteral("name"), style.name},
                           {QStringLiteral("type"), style.type},
                           {QStringLiteral("score"), style.score}};
        InsertIfNotEmpty(object, QStringLiteral("explain"), style.explain);
        InsertIfDifferent(object, QStringLiteral("sortId"), style.sortId, style.id);
        styles.append(object);
    }
    QJsonObject bank{{QStringLiteral("appInfo"), appInfo},
                     {QStringLiteral("sources"), sources},
                     {QStringLiteral("subjects"), subjects},
                     {QStringLiteral("styles"), styles}};
    // The background colour appears only when it differs from the default the build fills in.
    if (m_content.testBgColor != BankRules::DefaultTestBgColor())
        bank.insert(QStringLiteral("testBgColor"), m_content.testBgColor);
    WriteFile(BankSource::BankFileName(), BankJsonWriter::ToText(bank));
}

void BankDumper::WriteChapter(const BankChapter &chapter, int idWidth) const
{
    QJsonArray questions;
    // Positions are 1-based, matching the order numbers the build assigns, so questions in reading
    // order carry no "order" field.
    for (size_t i = 0; i < chapter.questions.size(); ++i)
        questions.append(QuestionObject(chapter.questions[i], int(i) + 1));
    QJsonObject object{{QStringLiteral("id"), chapter.id},
                       {QStringLiteral("source"), chapter.sourceId},
                       {QStringLiteral("subject"), chapter.subjectId},
                       {QStringLiteral("name"), chapter.name},
                       {QStringLiteral("questions"), questions}};
    InsertIfDifferent(object, QStringLiteral("sortId"), chapter.sortId, chapter.id);
    const QString name = QStringLiteral("%1/chapter-%2.json")
                             .arg(BankSource::ChaptersFolder())
                             .arg(chapter.id, idWidth, 10, QLatin1Char('0'));
    WriteFile(name, BankJsonWriter::ToText(object));
}

QJsonObject BankDumper::QuestionObject(const BankQuestion &question, int position)
{
    QJsonObject object{{QStringLiteral("id"), question.id},
                       {QStringLiteral("type"), question.type},
                       {QStringLiteral("style"), question.styleId}};
    // Group questions differ: A3TEST writes its text as "stem" with no answer or options, since
    // those belong to its items; BTEST writes the shared options and no answer; every other type
    // writes title and answer.
    const QString &type = question.type;
    if (type == u"A3TEST") {
        object.insert(QStringLiteral("stem"), question.title);
    } else if (type == u"BTEST") {
        InsertIfNotEmpty(object, QStringLiteral("title"), question.title);
        object.insert(QStringLiteral("options"), TextArray(question.options));
        InsertIfDifferent(object, QStringLiteral("itemNum"), question.itemNum,
                          BankRules::CountOptions(question.options));
    } else {
        object.insert(QStringLiteral("title"), question.title);
        object.insert(QStringLiteral("answer"), question.answer);
        if (type == u"ATEST" || type == u"XTEST") {
            object.insert(QStringLiteral("options"), TextArray(question.options));
            InsertIfDifferent(object, QStringLiteral("itemNum"), question.itemNum,
                              BankRules::CountOptions(question.options));
        } else if (type == u"PDTEST" && question.options != BankRules::DefaultTrueFalseOptions()) {
            object.insert(QStringLiteral("options"), TextArray(question.options));
        }
    }
    if (!question.items.empty()) {
        QJsonArray items;
        for (size_t i = 0; i < question.items.size(); ++i)
            items.append(ItemObject(question, question.items[i], int(i) + 1));
        object.insert(QStringLiteral("items"), items);
    }
    InsertIfNotEmpty(object, QStringLiteral("explain"), question.explain);
    InsertIfDifferent(object, QStringLiteral("imgId"), question.imgId, BankRules::DefaultImgId(question));
    InsertIfDifferent(object, QStringLiteral("order"), question.orderId, position);
    // tableId defaults to the question's own id, as Finish in the import sets it.
    InsertIfDifferent(object, QStringLiteral("tableId"), question.tableId, question.id);
    return object;
}

QJsonObject BankDumper::ItemObject(const BankQuestion &question, const BankItem &item, int position)
{
    QJsonObject object{{QStringLiteral("id"), item.id}, {QStringLiteral("title"), item.title}};
    // Only shared-stem items carry their own options; shared-option items answer from the group's
    // options.
    if (question.type == u"A3TEST") {
        object.insert(QStringLiteral("options"), TextArray(item.options));
        InsertIfDifferent(object, QStringLiteral("itemNum"), item.itemNum, BankRules::CountOptions(item.options));
    }
    object.insert(QStringLiteral("answer"), item.answer);
    InsertIfNotEmpty(object, QStringLiteral("explain"), item.explain);
    InsertIfDifferent(object, QStringLiteral("imgId"), item.imgId, BankRules::DefaultImgId(item));
    // Both numbers are checked against the same 1-based position, which is what the import gives
    // both, so a freshly imported item writes neither.
    InsertIfDifferent(object, QStringLiteral("itemOrder"), item.itemOrder, position);
    InsertIfDifferent(object, QStringLiteral("order"), item.orderId, position);
    return object;
}

void BankDumper::WriteSyllabus() const
{
    // Without materials neither syllabus.json nor the syllabus folder is made.
    if (m_content.materials.empty())
        return;
    const QString folder = BankSource::SyllabusFolder();
    QDir(m_writeDir).mkpath(folder);
    QJsonArray materials;
    for (const BankMaterial &material : m_content.materials) {
        QJsonObject object{{QStringLiteral("id"), material.id}, {QStringLiteral("title"), material.title}};
        // A material whose id can serve as a file name gets its own HTML file, named in
        // "contentFile"; any other keeps its text inline under "content".
        if (IsPlainName(material.id)) {
            const QString fileName = folder + u'/' + material.id + QStringLiteral(".html");
            WriteFile(fileName, material.content.toUtf8());
            object.insert(QStringLiteral("contentFile"), fileName);
        } else {
            object.insert(QStringLiteral("content"), material.content);
        }
        materials.append(object);
    }
    WriteFile(BankSource::SyllabusFileName(),
              BankJsonWriter::ToText(QJsonObject{{QStringLiteral("materials"), materials}}));
}
