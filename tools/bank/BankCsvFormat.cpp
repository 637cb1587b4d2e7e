/*
 * Reads and writes question tables whose header row names columns in Chinese, with up to fifteen
 * option columns. CsvReader parses the text, checks the header, and then turns each data row into
 * an entry, reporting every problem it finds to ImportProblems with a file, row and column place.
 * Each group of rows sharing a stem (A3TEST) or sharing options (BTEST) is gathered into one
 * entry, at the position of its first row. Only after all rows are read are the valid entries
 * passed to the builder, in file order. Write goes the other way: one row per plain question, and
 * one row per item of a group question, with the group's shared texts on its first row.
 */
#include "BankCsvFormat.h"

#include <QHash>
#include <QRegularExpression>
#include <map>
#include <optional>

#include "BankImport.h"
#include "BankRules.h"
#include "CsvTable.h"

namespace {

// These header texts must match the file exactly (after trimming); Headers lists them in the order
// that Write uses.
const QString kSubject = QStringLiteral("科目");
const QString kChapter = QStringLiteral("章节");
const QString kKind = QStringLiteral("题型");
const QString kTitle = QStringLiteral("题干");
const QString kAnswer = QStringLiteral("答案");
const QString kExplain = QStringLiteral("解析");
const QString kSource = QStringLiteral("来源");
const QString kId = QStringLiteral("题目ID");
const QString kStemGroup = QStringLiteral("共用题干组号");
const QString kOptionGroup = QStringLiteral("共用选项组号");
const QString kGroupText = QStringLiteral("共用题干");
const QString kGroupExplain = QStringLiteral("组解析");
constexpr int kOptionColumns = 15;  // 选项A … 选项O

QString OptionHeader(int index)
{
    // OptionHeader(0) is "选项A"; indexes 0 to 14 name the fifteen option columns.
    return QStringLiteral("选项") + BankRules::OptionLetter(index);
}

// One data row of the table with the places of its cells.
class Row
{
public:
    // The column map is held by reference, so a Row must not outlive the CsvReader whose m_columns
    // it points to.
    Row(const QString &file, int row, const QStringList &fields, const QHash<QString, int> &columns)
        : m_file(file), m_row(row), m_fields(fields), m_columns(columns)
    {
    }
    QString Cell(const QString &header) const
    {
        // A header absent from the file gives an empty cell, as does a row shorter than the
        // header, because QStringList::value returns an empty string past the end.
        const int column = m_columns.value(header, -1);
        return column < 0 ? QString() : m_fields.value(column).trimmed();
    }
    ImportPlace Place(const QString &header) const
    {
        // Columns are numbered from 1 in places. A missing header gives column 0 and no header
        // name.
        const int column = m_columns.value(header, -1);
        return {m_file, m_row, column + 1, true, column < 0 ? QString() : header};
    }
    ImportPlace RowPlace() const { return {m_file, m_row, 0, true, {}}; }
    // The options as typed, without the empty ones after the last.
    QStringList Options() const
    {
        // E.g. A "x", B empty, C "y" and D to O empty give ["x", "", "y"]: only the trailing empty
        // cells are dropped, and gaps in between stay.
        QStringList options;
        for (int i = 0; i < kOptionColumns; ++i)
            options.append(Cell(OptionHeader(i)));
        while (!options.isEmpty() && options.last().isEmpty())
            options.removeLast();
        return options;
    }

private:
    QString m_file;
    int m_row;
    QStringList m_fields;
    const QHash<QString, int> &m_columns;
};

struct GroupId
{
    int group = 0;
    int item = 0;
    bool ok = true;
};

// 题目ID of a group row: "group-item", "group" or empty.
GroupId ParseGroupId(const QString &text)
{
    // Both parts are optional, so an empty text matches as group 0, item 0, ok. "103-1" gives 103
    // and 1, "103" gives 103 and 0, and "-2" gives 0 and 2.
    static const QRegularExpression form(QStringLiteral("^(\\d+)?(?:-(\\d+))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {0, 0, false};
    GroupId id;
    id.group = match.captured(1).toInt();
    id.item = match.captured(2).toInt();
    // A part that is present but parses to 0 is refused. Examples are "0-1", or a number too long
    // for int, which toInt turns into 0.
    id.ok = (match.captured(1).isEmpty() || id.group > 0) && (match.captured(2).isEmpty() || id.item > 0);
    return id;
}

class CsvReader
{
public:
    CsvReader(const QString &fileName, BankImportBuilder &builder, ImportProblems &problems)
        : m_file(fileName), m_builder(builder), m_problems(problems)
    {
    }

    void Read(const QByteArray &bytes)
    {
        QString problem;
        // A parse problem rejects the whole file with no row or column, and nothing of it is read.
        const std::vector<CsvTable::Record> records = CsvTable::Parse(CsvTable::DecodeText(bytes), &problem);
        if (!problem.isEmpty()) {
            m_problems.Reject({m_file, 0, 0, false, {}}, problem);
            return;
        }
        if (records.empty()) {
            m_problems.Reject({m_file, 0, 0, false, {}}, QStringLiteral("the file is empty"));
            return;
        }
        // A bad header stops the read before any rows, since the column map cannot be relied on.
        if (!ReadHeader(records.front().fields))
            return;
        // Rows are numbered by their record index, with the header as row 1, so the first data
        // record is row 2.
        for (size_t i = 1; i < records.size(); ++i)
            ReadRow(int(i) + 1, records[i].fields);
        // Entries are added only after every row is read, because a group's later rows can still
        // change the entry made at its first row.
        for (Entry &entry : m_entries)
            if (entry.valid)
                m_builder.Add(std::move(entry.question));
    }

private:
    // A question in file order; a group is one entry, placed at its first row.
    struct Entry
    {
        ImportQuestion question;
        bool valid = true;
        int firstRow = 0;
        QString styleText;
        QString groupText;     // 共用题干 of the first row
        QString groupExplain;  // 组解析 of the first row
    };

    ImportPlace HeaderPlace(int column, const QString &name) const { return {m_file, 1, column + 1, true, name}; }

    // Columns with an empty header are remembered so that values under them can be reported.
    // Unknown or repeated names are rejected, but the loop goes on, so one pass lists them all.
    bool ReadHeader(const QStringList &fields)
    {
        QStringList known = BankCsvFormat::Headers();
        bool ok = true;
        for (int i = 0; i < fields.size(); ++i) {
            const QString name = fields.at(i).trimmed();
            if (name.isEmpty()) {
                m_unnamed.append(i);
                continue;
            }
            if (!known.contains(name)) {
                m_problems.Reject(HeaderPlace(i, name), QStringLiteral("unknown column \"%1\"").arg(name));
                ok = false;
            } else if (m_columns.contains(name)) {
                m_problems.Reject(HeaderPlace(i, name), QStringLiteral("the column \"%1\" is given twice").arg(name));
                ok = false;
            } else {
                m_columns.insert(name, i);
            }
        }
        for (const QString &required : {kSubject, kChapter, kKind, kTitle, kAnswer})
            if (!m_columns.contains(required)) {
                m_problems.Reject({m_file, 1, 0, true, {}},
                                  QStringLiteral("the column \"%1\" is missing").arg(required));
                ok = false;
            }
        // The header width marks where cells stop having a column; ReadRow rejects values beyond
        // it.
        m_width = int(fields.size());
        return ok;
    }

    void ReadRow(int rowNumber, const QStringList &fields)
    {
        // A row whose cells are all blank after trimming is skipped without a problem.
        bool blank = true;
        for (const QString &field : fields)
            blank = blank && field.trimmed().isEmpty();
        if (blank)
            return;
        const Row row(m_file, rowNumber, fields, m_columns);
        // Stray values are reported, but the row is still read from its named columns.
        for (int i = 0; i < fields.size(); ++i)
            if ((i >= m_width || m_unnamed.contains(i)) && !fields.at(i).trimmed().isEmpty())
                m_problems.Reject({m_file, rowNumber, i + 1, true, {}},
                                  QStringLiteral("a value in a column without a header"));

        const QString styleText = row.Cell(kKind);
        const QString type = ImportRules::KindOf(styleText);
        // All the checks on type and on the required cells run before the early return below, so a
        // row with an unknown type still gets every problem reported.
        if (styleText.isEmpty())
            m_problems.Reject(row.Place(kKind), QStringLiteral("the question type is empty"));
        else if (type.isEmpty())
            m_problems.Reject(row.Place(kKind), QStringLiteral("unknown question type \"%1\" (use %2)")
                                                    .arg(styleText, ImportRules::KindNames().join(u'/')));
        for (const QString &required : {kSubject, kChapter, kTitle})
            if (row.Cell(required).isEmpty())
                m_problems.Reject(row.Place(required), QStringLiteral("the %1 is empty")
                                                           .arg(required == kSubject   ? QStringLiteral("subject")
                                                                : required == kChapter ? QStringLiteral("chapter")
                                                                                       : QStringLiteral("question")));
        if (type.isEmpty())
            return;
        // The kind decides which group column the row must fill and which one it must leave empty.
        const bool stemGroup = type == u"A3TEST";
        const bool optionGroup = type == u"BTEST";
        CheckGroupColumn(row, kStemGroup, stemGroup);
        CheckGroupColumn(row, kOptionGroup, optionGroup);
        if (!stemGroup && !optionGroup)
            for (const QString &header : {kGroupText, kGroupExplain})
                if (!row.Cell(header).isEmpty())
                    m_problems.Reject(row.Place(header),
                                      QStringLiteral("only the rows of a group take %1").arg(header));

        ImportQuestion question;
        question.place = row.RowPlace();
        question.subject = row.Cell(kSubject);
        question.chapter = row.Cell(kChapter);
        // An empty 来源 takes the default source, so rows that leave it empty and rows that give the
        // default name end up the same.
        question.source = row.Cell(kSource).isEmpty() ? ImportRules::DefaultSource() : row.Cell(kSource);
        question.styleName = styleText;
        question.type = type;
        // Group rows go to ReadGroupRow with the group column of their kind; every other kind is
        // read as a single question.
        if (stemGroup || optionGroup)
            ReadGroupRow(row, std::move(question), stemGroup ? kStemGroup : kOptionGroup);
        else
            ReadSingle(row, std::move(question));
    }

    void CheckGroupColumn(const Row &row, const QString &header, bool wanted)
    {
        const QString text = row.Cell(header);
        // Only one of the two messages can apply. Wanted but empty names the row's own kind;
        // unwanted but filled names the kind that column belongs to.
        if (wanted && text.isEmpty())
            m_problems.Reject(row.Place(header),
                              QStringLiteral("a %1 row needs its group number in %2")
                                  .arg(ImportRules::KindName(ImportRules::KindOf(row.Cell(kKind))), header));
        else if (!wanted && !text.isEmpty())
            m_problems.Reject(row.Place(header),
                              QStringLiteral("%1 is only for %2 rows")
                                  .arg(header, ImportRules::KindName(header == kStemGroup ? QStringLiteral("A3TEST")
                                                                                          : QStringLiteral("BTEST"))));
    }

    // The options of a row checked against the kind: at most `max` of them, and
    // at least two that are not empty. Returns false when rejected.
    bool CheckOptions(const Row &row, const QStringList &options, int max, const QString &what)
    {
        bool ok = true;
        if (options.size() > max) {
            // The place is the first option column past the limit, e.g. max 5 points at 选项F.
            m_problems.Reject(row.Place(OptionHeader(max)), QStringLiteral("%1 takes at most %2 options (A-%3)")
                                                                .arg(what)
                                                                .arg(max)
                                                                .arg(BankRules::OptionLetter(max - 1)));
            ok = false;
        }
        if (BankRules::CountOptions(options) < 2) {
            // Points at 选项A when the row has no options at all, and at 选项B otherwise, where the
            // missing second option belongs.
            m_problems.Reject(row.Place(OptionHeader(int(std::min<qsizetype>(options.size(), 1)))),
                              QStringLiteral("%1 needs at least two options").arg(what));
            ok = false;
        }
        return ok;
    }

    void RejectOptions(const Row &row, const QString &what)
    {
        // Only the first filled option cell is reported, so one row gets a single message for
        // this.
        for (int i = 0; i < kOptionColumns; ++i)
            if (!row.Cell(OptionHeader(i)).isEmpty()) {
                m_problems.Reject(row.Place(OptionHeader(i)), QStringLiteral("%1 takes no options").arg(what));
                return;
            }
    }

    void ReadId(const Row &row, int &id, ImportPlace &place)
    {
        const QString text = row.Cell(kId);
        place = row.Place(kId);
        // An empty id leaves id as the caller set it. A bad id is reported and then reset to 0.
        if (text.isEmpty())
            return;
        bool ok = false;
        id = text.toInt(&ok);
        if (!ok || id <= 0) {
            m_problems.Reject(place, QStringLiteral("the id \"%1\" is not a positive whole number").arg(text));
            id = 0;
        }
    }

    void ReadSingle(const Row &row, ImportQuestion question)
    {
        const QString &type = question.type;
        const QString what = ImportRules::KindName(type);
        question.title = row.Cell(kTitle);
        question.explain = row.Cell(kExplain);
        ReadId(row, question.id, question.idPlace);
        const QString typed = row.Cell(kAnswer);
        const QStringList options = row.Options();
        QString problem;
        if (type == u"ATEST" || type == u"XTEST") {
            question.options = options;
            // The answer is checked only when the options pass, so a row with bad options gets no
            // second message about its answer. The third argument is true only for ATEST rows.
            if (CheckOptions(row, options, ImportRules::MaxOptions(type), what)) {
                question.answer = ImportRules::ChoiceAnswer(typed, options, type == u"ATEST", problem);
                if (!problem.isEmpty())
                    m_problems.Reject(row.Place(kAnswer), problem);
            }
        } else if (type == u"PDTEST") {
            // A true/false row may leave all option cells empty, or fill exactly two, both
            // non-empty.
            if (!options.isEmpty() && (options.size() != 2 || BankRules::CountOptions(options) != 2))
                m_problems.Reject(row.Place(OptionHeader(0)),
                                  QStringLiteral("a 判断题 takes either no options or exactly two (A and B)"));
            question.options = options;
            question.answer = ImportRules::TrueFalseAnswer(typed, options);
            if (question.answer.isEmpty())
                m_problems.Reject(
                    row.Place(kAnswer),
                    QStringLiteral("\"%1\" is not a true/false answer (use A/B, 正确/错误 or 对/错)").arg(typed));
        } else {
            // Any other kind keeps the typed answer as it is and must not fill any option cell.
            RejectOptions(row, what);
            question.answer = typed;
            if (typed.isEmpty())
                m_problems.Reject(row.Place(kAnswer), QStringLiteral("the answer is empty"));
        }
        // Single questions are always stored as valid, even after problems were reported for them.
        m_entries.push_back({std::move(question), true, row.RowPlace().line, {}, {}, {}});
    }

    void ReadGroupRow(const Row &row, ImportQuestion question, const QString &groupColumn)
    {
        const QString number = row.Cell(groupColumn);
        // CheckGroupColumn has already reported the missing number, so there is nothing to join
        // the row to.
        if (number.isEmpty())
            return;
        const QString type = question.type;
        const bool stemGroup = type == u"A3TEST";
        // The key includes the column name, so shared-stem group 1 and shared-option group 1 are
        // kept apart.
        const QString key = groupColumn + u'/' + number;
        const GroupId id = ParseGroupId(row.Cell(kId));
        if (!id.ok)
            m_problems.Reject(
                row.Place(kId),
                QStringLiteral("the id of a group row is \"group-item\", e.g. 103-1, not \"%1\"").arg(row.Cell(kId)));
        // m_groups stores an index into m_entries rather than a pointer, because push_back can
        // move the vector's elements.
        auto found = m_groups.find(key);
        if (found == m_groups.end()) {
            // The first row of the group carries its shared texts.
            Entry entry;
            entry.firstRow = row.RowPlace().line;
            entry.styleText = row.Cell(kKind);
            entry.groupText = row.Cell(kGroupText);
            entry.groupExplain = row.Cell(kGroupExplain);
            question.title = entry.groupText;
            question.explain = entry.groupExplain;
            question.id = id.group;
            question.idPlace = row.Place(kId);
            if (stemGroup && question.title.isEmpty())
                m_problems.Reject(row.Place(kGroupText),
                                  QStringLiteral("the first row of a shared-stem group needs the case text"));
            // A shared-option group keeps its options on the group itself; bad options mark the
            // whole entry invalid, so it is never passed to the builder.
            if (!stemGroup) {
                question.options = row.Options();
                if (!CheckOptions(row, question.options, ImportRules::MaxOptions(type),
                                  QStringLiteral("a shared-option group")))
                    entry.valid = false;
            }
            entry.question = std::move(question);
            m_entries.push_back(std::move(entry));
            found = m_groups.emplace(key, m_entries.size() - 1).first;
        } else {
            Entry &entry = m_entries[found->second];
            const ImportQuestion &group = entry.question;
            const QString first = QStringLiteral(" as on row %1, the group's first row").arg(entry.firstRow);
            // Later rows must repeat the subject, chapter, type and source of the first row. The
            // source is compared after the default is applied, so an empty cell matches the
            // default name.
            const std::pair<QString, QString> same[] = {{kSubject, group.subject},
                                                        {kChapter, group.chapter},
                                                        {kKind, entry.styleText},
                                                        {kSource, group.source}};
            for (const auto &[header, value] : same)
                if (header == kSource ? question.source != value : row.Cell(header) != value)
                    m_problems.Reject(row.Place(header),
                                      QStringLiteral("a group's rows need the same %1%2").arg(header, first));
            for (const auto &[header, value] :
                 {std::pair{kGroupText, entry.groupText}, std::pair{kGroupExplain, entry.groupExplain}})
                if (!row.Cell(header).isEmpty() && row.Cell(header) != value)
                    m_problems.Reject(row.Place(header),
                                      QStringLiteral("%1 differs from row %2; leave it empty after the group's "
                                                     "first row")
                                          .arg(header)
                                          .arg(entry.firstRow));
            // A later row may leave out the group part of its id (e.g. "-2"), but if it gives one
            // it must match the first row's.
            if (id.group > 0 && id.group != group.id)
                m_problems.Reject(row.Place(kId), QStringLiteral("the group id %1 differs from %2 on row %3")
                                                      .arg(id.group)
                                                      .arg(group.id)
                                                      .arg(entry.firstRow));
            // As with the shared texts, later rows of a shared-option group may leave the options
            // empty or repeat them exactly.
            if (!stemGroup && !row.Options().isEmpty() && row.Options() != group.options)
                m_problems.Reject(row.Place(OptionHeader(0)),
                                  QStringLiteral("the shared options differ from row %1; leave them empty after "
                                                 "the group's first row")
                                      .arg(entry.firstRow));
        }
        // The first row is also an item: every row of a group, the first included, adds one item
        // to the entry.
        Entry &entry = m_entries[found->second];
        ImportItem item;
        item.place = row.RowPlace();
        item.title = row.Cell(kTitle);
        item.explain = row.Cell(kExplain);
        item.id = id.item;
        item.idPlace = row.Place(kId);
        QString problem;
        if (stemGroup) {
            item.options = row.Options();
            // In a shared-stem group each item has its own options, checked like those of a single
            // question; the answer is read only when they pass.
            if (CheckOptions(row, item.options, ImportRules::MaxOptions(type), QStringLiteral("a shared-stem item")))
                item.answer = ImportRules::ChoiceAnswer(row.Cell(kAnswer), item.options, false, problem);
        } else if (entry.valid) {
            // Items of a shared-option group are answered against the group's options, and only
            // while the group is still valid.
            item.answer = ImportRules::ChoiceAnswer(row.Cell(kAnswer), entry.question.options, true, problem);
        }
        if (!problem.isEmpty())
            m_problems.Reject(row.Place(kAnswer), problem);
        entry.question.items.push_back(std::move(item));
    }

    QString m_file;
    BankImportBuilder &m_builder;
    ImportProblems &m_problems;
    QHash<QString, int> m_columns;
    QList<int> m_unnamed;
    int m_width = 0;
    std::vector<Entry> m_entries;
    std::map<QString, size_t> m_groups;  // group column and number -> entry
};

QStringList QuestionRow(const QStringList &headers, const QHash<QString, QString> &cells)
{
    // Cells follow the header order, and a header with no value gives an empty cell, so every row
    // has the same width as the header.
    QStringList row;
    for (const QString &header : headers)
        row.append(cells.value(header));
    return row;
}

void PutOptions(QHash<QString, QString> &cells, const QStringList &options)
{
    for (int i = 0; i < options.size(); ++i)
        cells.insert(OptionHeader(i), options.at(i));
}

}  // namespace

namespace BankCsvFormat {

QStringList Headers()
{
    QStringList headers{kSubject, kChapter, kKind, kTitle};
    for (int i = 0; i < kOptionColumns; ++i)
        headers.append(OptionHeader(i));
    headers << kAnswer << kExplain << kSource << kId << kStemGroup << kOptionGroup << kGroupText << kGroupExplain;
    return headers;
}

void Read(const QString &fileName, const QByteArray &bytes, BankImportBuilder &builder, ImportProblems &problems)
{
    CsvReader(fileName, builder, problems).Read(bytes);
}

QByteArray Write(const BankContent &content, QStringList &warnings)
{
    Q_UNUSED(warnings);  // the table holds every kind of question
    const QStringList headers = Headers();
    QHash<int, QString> subjects, sources, styles;
    for (const BankCatalogueEntry &subject : content.subjects)
        subjects.insert(subject.id, subject.name);
    for (const BankCatalogueEntry &source : content.sources)
        sources.insert(source.id, source.name);
    for (const BankStyle &style : content.styles)
        styles.insert(style.id, style.name);
    // U+FEFF at the start becomes a UTF-8 byte order mark in the output, for readers that use one
    // to detect the encoding.
    QString text = QString(QChar(0xFEFF)) + CsvTable::FormatRecord(headers);
    // One counter numbers the groups of both kinds across the whole file, so the numbers written
    // never repeat.
    int groupNumber = 0;
    for (const BankChapter &chapter : content.chapters) {
        for (const BankQuestion &question : chapter.questions) {
            QHash<QString, QString> cells{{kSubject, subjects.value(chapter.subjectId)},
                                          {kChapter, chapter.name},
                                          {kSource, sources.value(chapter.sourceId)},
                                          {kKind, styles.value(question.styleId)}};
            if (question.items.empty()) {
                cells.insert(kTitle, question.title);
                cells.insert(kAnswer, question.answer);
                cells.insert(kExplain, question.explain);
                cells.insert(kId, QString::number(question.id));
                // True/false options equal to the default pair are left out, so such rows have no
                // option cells; any other options are written.
                if (question.type != u"PDTEST" || question.options != BankRules::DefaultTrueFalseOptions())
                    PutOptions(cells, question.options);
                text += CsvTable::FormatRecord(QuestionRow(headers, cells));
                continue;
            }
            const bool stemGroup = question.type == u"A3TEST";
            // The group number goes into the column of the group's kind, and it is copied into
            // every row of the group with the other shared cells.
            cells.insert(stemGroup ? kStemGroup : kOptionGroup, QString::number(++groupNumber));
            bool first = true;
            for (const BankItem &item : question.items) {
                QHash<QString, QString> row = cells;
                // Only the first row carries the shared text, the explanation and, for option
                // groups, the shared options, because the reader takes them from a group's first
                // row.
                if (first) {
                    row.insert(kGroupText, question.title);
                    row.insert(kGroupExplain, question.explain);
                    if (!stemGroup)
                        PutOptions(row, question.options);
                }
                if (stemGroup)
                    PutOptions(row, item.options);
                row.insert(kTitle, item.title);
                row.insert(kAnswer, item.answer);
                row.insert(kExplain, item.explain);
                // Ids are written as "question-item", the "group-item" form that ParseGroupId
                // reads back.
                row.insert(kId, QStringLiteral("%1-%2").arg(question.id).arg(item.id));
                text += CsvTable::FormatRecord(QuestionRow(headers, row));
                first = false;
            }
        }
    }
    return text.toUtf8();
}

}  // namespace BankCsvFormat
