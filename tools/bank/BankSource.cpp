/*
 * Builds a BankContent from a source folder of JSON files: the bank file, every chapter file in
 * name order, and an optional syllabus file. Faults are collected in m_issues instead of stopping
 * at the first, so every readable part is still read. Each record keeps a BankPlace that names its
 * file, its JSON path and, once its id is read, a label. Lists whose entries could not all be
 * identified are marked incomplete, so references into them are not blamed on the referrer. Read
 * runs the fixed sequence: read, validate, throw if any fault, then sort.
 */
#include "BankSource.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

#include "BankPaths.h"
#include "BankRules.h"
#include "BankValidator.h"
#include "JsonFieldReader.h"
#include "JsonSyntax.h"
#include "core/util/FileUtils.h"

namespace {

// Line and column (both from 1, the column in characters) of a byte offset
// into UTF-8 text.
QString LineAndColumn(const QByteArray &data, qsizetype offset)
{
    // Example: for data "ab\ncd" at offset 4, before is "ab\nc", lineStart is 3, line is 2 and
    // column is 2. toUcs4 counts code points, so one multi-byte character, even one outside the
    // BMP, counts as one column.
    const QByteArray before = data.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).toUcs4().size() + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

QByteArray WithoutByteOrderMark(QByteArray data)
{
    // Strips the UTF-8 byte order mark. Both the JSON bytes and syllabus content files pass
    // through this, so fault offsets refer to the same bytes that LineAndColumn counts.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    return data;
}

// Notes a list with an entry whose id is not known (skipped, or its id
// unreadable), so references that miss are not blamed on the referrer.
template <typename Record>
void MarkUnreadIds(const std::vector<Record> &records, qsizetype listed, const QString &key, BankIssues &issues)
{
    // Ids are known only if every array element became a record and no record's id was reported
    // unread. For example, three elements of which one is a string give 2 records against 3
    // listed, so the list is marked incomplete.
    const bool idsKnown = qsizetype(records.size()) == listed
                          && std::none_of(records.begin(), records.end(), [&issues](const Record &record) {
                                 return issues.IsUnread(record.place.Field(QStringLiteral("id")));
                             });
    if (!idsKnown)
        issues.MarkIncomplete(key);
}

// These fields are allowed for every question. ReadQuestionBody adds the type's own fields before
// it calls AllowOnly.
QStringList SingleQuestionFields()
{
    return {QStringLiteral("id"),    QStringLiteral("type"),  QStringLiteral("style"),  QStringLiteral("explain"),
            QStringLiteral("imgId"), QStringLiteral("order"), QStringLiteral("tableId")};
}

}  // namespace

BankContent BankSource::Read(const QString &sourceDir, const QString &imagesDir)
{
    // The bank file, chapters and syllabus are read into one content. A fault in one of them does
    // not stop the others.
    BankSource source(sourceDir);
    BankContent content;
    source.ReadBankFile(content);
    source.ReadChapters(content);
    source.ReadSyllabus(content);
    // The cross-checks run on whatever could be read, so one run lists every
    // fault; they leave alone the fields the reader reported already.
    BankValidator(content, imagesDir.isEmpty() ? DefaultImagesDir(sourceDir) : imagesDir, source.m_issues).Check();
    // The throw comes only after the validator, so reader and validator faults are reported
    // together. Sorting happens only when there is no fault.
    source.m_issues.ThrowIfAny();
    BankRules::SortForWriting(content);
    return content;
}

BankSource::BankSource(const QString &sourceDir) : m_dir(sourceDir)
{
}

bool BankSource::IsObjectElement(const QJsonArray &array, qsizetype index, const BankPlace &place)
{
    // A non-object element is reported at its index path, for example "questions[3]", and the
    // caller skips it. Skipped elements are why record counts can fall short of array sizes in
    // MarkUnreadIds.
    if (array.at(index).isObject())
        return true;
    m_issues.Add(place.Element(index), QStringLiteral("must be an object"));
    return false;
}

QString BankSource::DefaultImagesDir(const QString &sourceDir)
{
    return QDir(sourceDir).filePath(ImagesFolder());
}

QString BankSource::PathOf(const QString &relativeName) const
{
    return QDir(m_dir).filePath(relativeName);
}

std::optional<QJsonObject> BankSource::LoadObject(const QString &relativeName)
{
    const QString path = PathOf(relativeName);
    // The check runs before the file is opened, so a link that leads outside the source folder is
    // never read.
    if (BankPaths::LeadsOutside(path, m_dir)) {
        m_issues.Add({path, {}, {}}, QStringLiteral("the file is a link that leads outside the source folder"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_issues.Add({path, {}, {}}, QStringLiteral("cannot read the file: %1").arg(file.errorString()));
        return std::nullopt;
    }
    const QByteArray data = WithoutByteOrderMark(file.readAll());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser's own offset often lies past the fault; the syntax check
        // finds the character itself.
        JsonSyntax::Fault fault = JsonSyntax::FirstFault(data);
        // A negative offset means the syntax check found nothing. The parser's own offset and
        // message are used instead.
        if (fault.offset < 0)
            fault = {error.offset, error.errorString()};
        // For malformed JSON the place's path holds "line L, column C" instead of a JSON path.
        m_issues.Add({path, LineAndColumn(data, fault.offset), {}}, QStringLiteral("malformed JSON: ") + fault.message);
        return std::nullopt;
    }
    if (!document.isObject()) {
        m_issues.Add({path, {}, {}}, QStringLiteral("the file must hold one JSON object"));
        return std::nullopt;
    }
    return document.object();
}

void BankSource::ReadBankFile(BankContent &content)
{
    const std::optional<QJsonObject> object = LoadObject(BankFileName());
    // If the bank file cannot be loaded, all three lists are marked incomplete. Chapters' and
    // questions' references to sources, subjects and styles are then not reported as missing.
    if (!object) {
        for (const QString &list : {QStringLiteral("sources"), QStringLiteral("subjects"), QStringLiteral("styles")})
            m_issues.MarkIncomplete(list);
        return;
    }
    JsonFieldReader fields(*object, {PathOf(BankFileName()), {}, {}}, m_issues);
    fields.AllowOnly({QStringLiteral("appInfo"), QStringLiteral("testBgColor"), QStringLiteral("sources"),
                      QStringLiteral("subjects"), QStringLiteral("styles")});
    ReadAppInfo(fields.RequiredObject(QStringLiteral("appInfo")), fields.Place().Field(QStringLiteral("appInfo")),
                content.appInfo);
    content.testBgColor = fields.OptionalText(QStringLiteral("testBgColor"), BankRules::DefaultTestBgColor());
    const QString sourcesKey = QStringLiteral("sources");
    const QString subjectsKey = QStringLiteral("subjects");
    const QString stylesKey = QStringLiteral("styles");
    const QJsonArray sources = fields.RequiredArray(sourcesKey);
    const QJsonArray subjects = fields.RequiredArray(subjectsKey);
    const QJsonArray styles = fields.RequiredArray(stylesKey);
    // The three arrays are read before each key is checked with Read, so a list still yields
    // whatever elements it has.
    content.sources = ReadCatalogue(sources, fields.Place().Field(sourcesKey));
    content.subjects = ReadCatalogue(subjects, fields.Place().Field(subjectsKey));
    content.styles = ReadStyles(styles, fields.Place().Field(stylesKey));
    for (const QString &key : {sourcesKey, subjectsKey, stylesKey})
        if (!fields.Read(key))
            m_issues.MarkIncomplete(key);
    // Each list's record count is compared with its own array size.
    MarkUnreadIds(content.sources, sources.size(), sourcesKey, m_issues);
    MarkUnreadIds(content.subjects, subjects.size(), subjectsKey, m_issues);
    MarkUnreadIds(content.styles, styles.size(), stylesKey, m_issues);
}

void BankSource::ReadAppInfo(const QJsonObject &object, const BankPlace &place, BankAppInfo &info)
{
    JsonFieldReader fields(object, place, m_issues);
    fields.AllowOnly({QStringLiteral("appName"), QStringLiteral("appEName"), QStringLiteral("appVersion"),
                      QStringLiteral("dbVersion"), QStringLiteral("errInfoUrl"), QStringLiteral("email"),
                      QStringLiteral("homePage"), QStringLiteral("showMcTest"), QStringLiteral("examName")});
    info.appName = fields.RequiredText(QStringLiteral("appName"));
    info.appEName = fields.RequiredText(QStringLiteral("appEName"));
    info.appVersion = fields.RequiredText(QStringLiteral("appVersion"));
    info.dbVersion = fields.RequiredText(QStringLiteral("dbVersion"));
    info.errInfoUrl = fields.OptionalText(QStringLiteral("errInfoUrl"));
    info.email = fields.OptionalText(QStringLiteral("email"));
    info.homePage = fields.OptionalText(QStringLiteral("homePage"));
    info.showMcTest = fields.OptionalBool(QStringLiteral("showMcTest"), false);
    // The entry screens show the name as a title: absent means the default,
    // but a given one must be something to show.
    info.examName = fields.OptionalText(QStringLiteral("examName"));
    // The check looks for the key instead of testing whether the text is empty. An absent name and
    // an empty given name both leave empty text, but only the given one is a fault.
    if (object.contains(QStringLiteral("examName"))) {
        const QString examName = info.examName.trimmed();
        if (examName.isEmpty())
            m_issues.Add(place.Field(QStringLiteral("examName")),
                         QStringLiteral("must not be empty; leave it out instead"));
        else if (examName.size() > BankRules::MaxExamNameLength)
            m_issues.Add(place.Field(QStringLiteral("examName")),
                         QStringLiteral("is %1 characters long, at most %2 are shown")
                             .arg(examName.size())
                             .arg(BankRules::MaxExamNameLength));
        // The trimmed name is kept even when one of the two faults above was reported.
        info.examName = examName;
    }
}

std::vector<BankCatalogueEntry> BankSource::ReadCatalogue(const QJsonArray &array, const BankPlace &place)
{
    std::vector<BankCatalogueEntry> entries;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!IsObjectElement(array, i, place))
            continue;
        JsonFieldReader fields(array.at(i).toObject(), place.Element(i), m_issues);
        fields.AllowOnly({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("sortId")});
        BankCatalogueEntry entry;
        entry.id = fields.RequiredInt(QStringLiteral("id"));
        entry.name = fields.RequiredText(QStringLiteral("name"));
        // sortId defaults to the id, so {"id": 4, "name": "X"} gets sortId 4.
        entry.sortId = fields.OptionalInt(QStringLiteral("sortId"), entry.id);
        entry.place = fields.Place();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<BankStyle> BankSource::ReadStyles(const QJsonArray &array, const BankPlace &place)
{
    std::vector<BankStyle> styles;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!IsObjectElement(array, i, place))
            continue;
        JsonFieldReader fields(array.at(i).toObject(), place.Element(i), m_issues);
        fields.AllowOnly({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("score"),
                          QStringLiteral("explain"), QStringLiteral("sortId")});
        BankStyle style;
        style.id = fields.RequiredInt(QStringLiteral("id"));
        // The label is set right after the id, so faults in the fields read next name "style 7".
        // If the id is unread, no label is set.
        if (fields.Read(QStringLiteral("id")))
            fields.SetLabel(QStringLiteral("style %1").arg(style.id));
        style.name = fields.RequiredText(QStringLiteral("name"));
        style.type = fields.RequiredText(QStringLiteral("type"));
        // The score defaults to 1.0, the same as the BankStyle default.
        style.score = fields.OptionalNumber(QStringLiteral("score"), 1.0);
        style.explain = fields.OptionalText(QStringLiteral("explain"));
        style.sortId = fields.OptionalInt(QStringLiteral("sortId"), style.id);
        style.place = fields.Place();
        styles.push_back(std::move(style));
    }
    return styles;
}

void BankSource::ReadChapters(BankContent &content)
{
    const QDir folder(PathOf(ChaptersFolder()));
    // A missing chapters folder gives this one fault, and no chapters are read.
    if (!folder.exists()) {
        m_issues.Add({folder.path(), {}, {}}, QStringLiteral("the chapters folder is missing"));
        return;
    }
    // Only files are listed, sorted by name, so chapters are read in file-name order.
    // SortForWriting later orders them by id.
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        m_issues.Add({folder.path(), {}, {}}, QStringLiteral("no chapter files (*.json)"));
    for (const QString &name : names) {
        const QString relativeName = ChaptersFolder() + u'/' + name;
        // A file that fails to load is skipped after its fault is reported. The remaining files
        // are still read.
        if (const std::optional<QJsonObject> object = LoadObject(relativeName))
            content.chapters.push_back(ReadChapter(*object, {PathOf(relativeName), {}, {}}));
    }
}

BankChapter BankSource::ReadChapter(const QJsonObject &object, const BankPlace &place)
{
    JsonFieldReader fields(object, place, m_issues);
    fields.AllowOnly({QStringLiteral("id"), QStringLiteral("source"), QStringLiteral("subject"), QStringLiteral("name"),
                      QStringLiteral("sortId"), QStringLiteral("questions")});
    BankChapter chapter;
    chapter.id = fields.RequiredInt(QStringLiteral("id"));
    if (fields.Read(QStringLiteral("id")))
        fields.SetLabel(QStringLiteral("chapter %1").arg(chapter.id));
    chapter.sourceId = fields.RequiredInt(QStringLiteral("source"));
    chapter.subjectId = fields.RequiredInt(QStringLiteral("subject"));
    chapter.name = fields.RequiredText(QStringLiteral("name"));
    chapter.sortId = fields.OptionalInt(QStringLiteral("sortId"), chapter.id);
    chapter.place = fields.Place();
    const QJsonArray questions = fields.RequiredArray(QStringLiteral("questions"));
    // The place is built from the unlabelled file place, so question places carry no "chapter N"
    // label until ReadQuestion sets its own.
    const BankPlace questionsPlace = place.Field(QStringLiteral("questions"));
    for (qsizetype i = 0; i < questions.size(); ++i)
        if (IsObjectElement(questions, i, questionsPlace))
            chapter.questions.push_back(
                ReadQuestion(questions.at(i).toObject(), questionsPlace.Element(i), int(i) + 1));
    return chapter;
}

BankQuestion BankSource::ReadQuestion(const QJsonObject &object, const BankPlace &place, int position)
{
    // AllowOnly is not called here: the allowed fields depend on the type, so ReadQuestionBody
    // calls it.
    JsonFieldReader fields(object, place, m_issues);
    BankQuestion question;
    question.id = fields.RequiredInt(QStringLiteral("id"));
    if (fields.Read(QStringLiteral("id")))
        fields.SetLabel(QStringLiteral("question %1").arg(question.id));
    question.type = fields.RequiredText(QStringLiteral("type"));
    question.styleId = fields.RequiredInt(QStringLiteral("style"));
    question.explain = fields.OptionalText(QStringLiteral("explain"));
    // tableId defaults to the question id, and orderId to the position in the chapter's array.
    question.tableId = fields.OptionalInt(QStringLiteral("tableId"), question.id);
    question.orderId = fields.OptionalInt(QStringLiteral("order"), position);
    question.place = fields.Place();
    // Without a known kind the other fields cannot be judged: the kind alone
    // is reported.
    if (fields.Read(QStringLiteral("type")) && !BankRules::IsQuestionType(question.type))
        m_issues.Add(place.Field(QStringLiteral("type")).Labelled(fields.Place().label),
                     QStringLiteral("unknown question type \"%1\" (one of %2)")
                         .arg(question.type, BankRules::QuestionTypes().join(QStringLiteral(", "))));
    // With an unknown or unread type the body is skipped. AllowOnly is then never called, no body
    // field is reported, and imgId stays 0.
    if (BankRules::IsQuestionType(question.type)) {
        ReadQuestionBody(fields, question);
        // The default picture id is worked out after the body, because it looks at the title,
        // options and items. For example, an A3TEST whose only picture is in an item gets 1.
        question.imgId = fields.OptionalInt(QStringLiteral("imgId"), BankRules::DefaultImgId(question));
    }
    return question;
}

void BankSource::ReadQuestionBody(JsonFieldReader &fields, BankQuestion &question)
{
    const QString &type = question.type;
    QStringList allowed = SingleQuestionFields();
    if (type == u"A3TEST") {
        allowed << QStringLiteral("stem") << QStringLiteral("items");
        question.title = fields.RequiredText(QStringLiteral("stem"));
        // ReadItems needs question.type, id and place label, all of which were set before this
        // call.
        question.items = ReadItems(fields, question);
    } else if (type == u"BTEST") {
        allowed << QStringLiteral("title") << QStringLiteral("options") << QStringLiteral("itemNum")
                << QStringLiteral("items");
        question.title = fields.OptionalText(QStringLiteral("title"));
        question.options = fields.RequiredTextList(QStringLiteral("options"));
        // itemNum defaults to the count of filled options: ["a", "b", "", " "] gives 2.
        question.itemNum = fields.OptionalInt(QStringLiteral("itemNum"), BankRules::CountOptions(question.options));
        question.items = ReadItems(fields, question);
    } else {
        allowed << QStringLiteral("title") << QStringLiteral("answer");
        question.title = fields.RequiredText(QStringLiteral("title"));
        question.answer = fields.RequiredText(QStringLiteral("answer"));
        if (type == u"ATEST" || type == u"XTEST") {
            allowed << QStringLiteral("options") << QStringLiteral("itemNum");
            question.options = fields.RequiredTextList(QStringLiteral("options"));
            question.itemNum = fields.OptionalInt(QStringLiteral("itemNum"), BankRules::CountOptions(question.options));
        } else if (type == u"PDTEST") {
            allowed << QStringLiteral("options");
            // When left out, the true/false options default to the two standard texts.
            question.options = fields.OptionalTextList(QStringLiteral("options"), BankRules::DefaultTrueFalseOptions());
        }
    }
    // AllowOnly runs last because the allowed list grows by type above.
    fields.AllowOnly(allowed);
}

std::vector<BankItem> BankSource::ReadItems(JsonFieldReader &fields, const BankQuestion &question)
{
    const QJsonArray array = fields.RequiredArray(QStringLiteral("items"));
    const BankPlace itemsPlace = fields.Place().Field(QStringLiteral("items"));
    std::vector<BankItem> items;
    for (qsizetype i = 0; i < array.size(); ++i)
        if (IsObjectElement(array, i, itemsPlace))
            items.push_back(ReadItem(array.at(i).toObject(), itemsPlace.Element(i), question, int(i) + 1));
    return items;
}

BankItem BankSource::ReadItem(const QJsonObject &object, const BankPlace &place, const BankQuestion &question,
                              int position)
{
    JsonFieldReader fields(object, place, m_issues);
    QStringList allowed{QStringLiteral("id"),      QStringLiteral("title"), QStringLiteral("answer"),
                        QStringLiteral("explain"), QStringLiteral("imgId"), QStringLiteral("itemOrder"),
                        QStringLiteral("order")};
    BankItem item;
    item.id = fields.RequiredInt(QStringLiteral("id"));
    // With its id read, an item is labelled "item 3 of question 105". Without its id, it takes "an
    // item of question 105" if the question has a label, and stays unlabelled if it does not.
    if (fields.Read(QStringLiteral("id")))
        fields.SetLabel(QStringLiteral("item %1 of question %2").arg(item.id).arg(question.id));
    else if (!question.place.label.isEmpty())
        fields.SetLabel(QStringLiteral("an item of %1").arg(question.place.label));
    item.title = fields.RequiredText(QStringLiteral("title"));
    item.answer = fields.RequiredText(QStringLiteral("answer"));
    item.explain = fields.OptionalText(QStringLiteral("explain"));
    // Both itemOrder and orderId default to the item's 1-based position in the array, counting
    // skipped elements.
    item.itemOrder = fields.OptionalInt(QStringLiteral("itemOrder"), position);
    item.orderId = fields.OptionalInt(QStringLiteral("order"), position);
    if (question.type == u"A3TEST") {
        // Only shared-stem items carry their own options. Shared-option items use the group's
        // options.
        allowed << QStringLiteral("options") << QStringLiteral("itemNum");
        item.options = fields.RequiredTextList(QStringLiteral("options"));
        item.itemNum = fields.OptionalInt(QStringLiteral("itemNum"), BankRules::CountOptions(item.options));
    }
    // The picture default is worked out after the options are read, so a picture named in an
    // option counts.
    item.imgId = fields.OptionalInt(QStringLiteral("imgId"), BankRules::DefaultImgId(item));
    item.place = fields.Place();
    // AllowOnly comes after the type-specific fields are added to the list.
    fields.AllowOnly(allowed);
    return item;
}

void BankSource::ReadSyllabus(BankContent &content)
{
    // The syllabus is optional: if the file is absent there is no fault and no materials.
    if (!QFile::exists(PathOf(SyllabusFileName())))
        return;
    const std::optional<QJsonObject> object = LoadObject(SyllabusFileName());
    if (!object)
        return;
    JsonFieldReader fields(*object, {PathOf(SyllabusFileName()), {}, {}}, m_issues);
    fields.AllowOnly({QStringLiteral("materials")});
    const QJsonArray array = fields.RequiredArray(QStringLiteral("materials"));
    const BankPlace place = fields.Place().Field(QStringLiteral("materials"));
    for (qsizetype i = 0; i < array.size(); ++i)
        if (IsObjectElement(array, i, place))
            content.materials.push_back(ReadMaterial(array.at(i).toObject(), place.Element(i)));
    // As with the bank lists, a materials key that was not read marks the list incomplete.
    if (!fields.Read(QStringLiteral("materials")))
        m_issues.MarkIncomplete(QStringLiteral("materials"));
    MarkUnreadIds(content.materials, array.size(), QStringLiteral("materials"), m_issues);
}

BankMaterial BankSource::ReadMaterial(const QJsonObject &object, const BankPlace &place)
{
    JsonFieldReader fields(object, place, m_issues);
    fields.AllowOnly(
        {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("content"), QStringLiteral("contentFile")});
    BankMaterial material;
    material.id = fields.RequiredText(QStringLiteral("id"));
    if (fields.Read(QStringLiteral("id")))
        fields.SetLabel(QStringLiteral("material %1").arg(material.id));
    material.title = fields.RequiredText(QStringLiteral("title"));
    material.place = fields.Place();
    const bool hasInlineContent = fields.Has(QStringLiteral("content"));
    // Both or neither of the two fields gives one fault, and the material keeps empty content.
    if (hasInlineContent == fields.Has(QStringLiteral("contentFile"))) {
        m_issues.Add(material.place, QStringLiteral("needs exactly one of \"content\" and \"contentFile\""));
        return material;
    }
    if (hasInlineContent) {
        material.content = fields.OptionalText(QStringLiteral("content"));
        return material;
    }
    // Read as is: HTML files keep their line ends and spacing byte for byte.
    const QString fileName = fields.OptionalText(QStringLiteral("contentFile"));
    QFile file(PathOf(fileName));
    // The checks run in order: outside the syllabus folder, then a link leading outside the source
    // folder, then an empty name or a failed open. Only one fault is reported. An empty file name
    // skips the first two checks and is reported as unreadable.
    if (!fileName.isEmpty() && !IsInsideFolder(file.fileName(), PathOf(SyllabusFolder())))
        m_issues.Add(
            material.place.Field(QStringLiteral("contentFile")),
            QStringLiteral("the content file \"%1\" lies outside the folder %2/").arg(fileName, SyllabusFolder()));
    else if (!fileName.isEmpty() && BankPaths::LeadsOutside(file.fileName(), m_dir))
        m_issues.Add(
            material.place.Field(QStringLiteral("contentFile")),
            QStringLiteral("the content file \"%1\" is a link that leads outside the source folder").arg(fileName));
    else if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        m_issues.Add(material.place.Field(QStringLiteral("contentFile")),
                     QStringLiteral("cannot read the content file \"%1\"").arg(PathOf(fileName)));
    else
        material.content = QString::fromUtf8(WithoutByteOrderMark(file.readAll()));
    return material;
}
