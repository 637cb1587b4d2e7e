// The import readers of outside question lists: the first byte chooses GIFT,
// Aiken or the spreadsheet table, the rest is the file. What a reader accepts
// and GIFT export writes without leaving anything out, the GIFT reader reads
// back to the same questions, line ends of every system read as line breaks.
#include "AikenFormat.h"
#include "BankCsvFormat.h"
#include "BankImport.h"
#include "FuzzSupport.h"
#include "GiftFormat.h"

namespace {

using Reader = void (*)(const QString &, const QByteArray &, BankImportBuilder &, ImportProblems &);
const Reader Readers[] = {GiftFormat::Read, AikenFormat::Read, BankCsvFormat::Read};

struct Imported
{
    BankContent content;
    bool clean = false;  // nothing rejected
};

Imported Read(Reader reader, const QByteArray &bytes)
{
    ImportProblems problems;
    BankImportBuilder builder(problems);
    reader(QStringLiteral("fuzz.txt"), bytes, builder, problems);
    Imported imported;
    imported.content = builder.Finish(BankImport::DefaultAppInfo(QString()));
    imported.clean = !problems.HasRejections();
    return imported;
}

// The texts and kinds of every question, in order, for comparing.
QStringList Questions(const BankContent &content)
{
    QStringList questions;
    for (const BankChapter &chapter : content.chapters)
        for (const BankQuestion &question : chapter.questions)
            questions.append(QStringList{QString::number(question.id), question.type, question.title,
                                         question.options.join(u'\x1F'), question.answer, question.explain}
                                 .join(u'\x1E'));
    return questions;
}

void CheckGiftReadsBack(const BankContent &content)
{
    QStringList warnings;
    const QByteArray gift = GiftFormat::Write(content, warnings);
    if (!warnings.isEmpty())  // groups, sources or essay explanations GIFT cannot hold
        return;
    const Imported again = Read(GiftFormat::Read, gift);
    FuzzSupport::Check(again.clean, "GIFT export reads back without rejections", QString::fromUtf8(gift));
    QStringList before = Questions(content);
    before.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replaceInStrings(QStringLiteral("\r"), QStringLiteral("\n"));
    const QStringList after = Questions(again.content);
    FuzzSupport::Check(before == after, "GIFT export reads back to the same questions",
                       before.join(u'\n') + QStringLiteral("\n---\n") + after.join(u'\n'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t choice = data[0] % std::size(Readers);
    const Imported imported = Read(Readers[choice], FuzzSupport::Bytes(data + 1, size - 1));
    if (imported.clean)
        CheckGiftReadsBack(imported.content);
    return 0;
}
