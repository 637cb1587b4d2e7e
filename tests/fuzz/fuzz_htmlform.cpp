// The feedback page: the form holding the "Info" control is found in any
// page, or none is, and what is found keeps its promises.
#include "FuzzSupport.h"
#include "core/feedback/THtmlForm.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<THtmlForm> form = THtmlForm::FindHolding(html, QStringLiteral("Info"));
    if (!form)
        return 0;

    // The names the program asks for, as the page may write them.
    const THtmlControl *info = form->Control(QStringLiteral("Info"));
    FuzzSupport::Check(info != nullptr, "the form found holds the control", html);
    FuzzSupport::Check(form->Control(QStringLiteral("iNFO")) == info, "names compare without letter case", html);
    static const QStringList Tags = {QStringLiteral("input"), QStringLiteral("button"), QStringLiteral("select"),
                                     QStringLiteral("textarea")};
    for (const QString &name : {QStringLiteral("Info"), QStringLiteral("Version"), QStringLiteral("Add")}) {
        const THtmlControl *control = form->Control(name);
        if (!control)
            continue;
        FuzzSupport::Check(Tags.contains(control->Tag), "a control's tag is one of the four", html);
        FuzzSupport::Check(control->Type == control->Type.toLower(), "a control's type is lower case", html);
        FuzzSupport::Check(control->Name.compare(name, Qt::CaseInsensitive) == 0, "the control has the name", html);
    }
    return 0;
}
