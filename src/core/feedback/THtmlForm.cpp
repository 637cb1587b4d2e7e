#include "THtmlForm.h"

#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <gumbo.h>
#include <memory>
#include <vector>

namespace {

// Gumbo 0.10.1 rescans the stack of open elements for every character and
// tag, and the attributes read so far for every attribute, so crafted deep
// nesting or a tag with thousands of attributes takes time that grows with the
// square of the page. The count of characters that can open a tag or an
// attribute, times the page length, bounds that work; past this budget (one to
// two seconds of parsing at worst) the page is refused. Ordinary pages pass up
// to about 100 KB; a feedback form is a few kilobytes.
constexpr qint64 MarkupBudget = qint64(1) << 31;

bool WithinMarkupBudget(const QByteArray &page)
{
    qint64 markup = 0;
    bool inSpace = false;
    for (const char ch : page) {
        const bool space = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
        if (ch == '<' || ch == '/' || ch == '"' || ch == '\'' || (space && !inSpace))
            ++markup;
        inSpace = space;
    }
    return markup * page.size() <= MarkupBudget;
}

QString AttributeValue(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

bool HasAttribute(const GumboElement &element, const char *name)
{
    return gumbo_get_attribute(&element.attributes, name) != nullptr;
}

// Elements whose text is read raw: "</form>" inside them is text, not a tag.
bool HoldsRawText(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

struct TFormParts
{
    QString Action;
    QList<THtmlControl> Controls;
};

struct TFoundForm
{
    unsigned Offset = 0;  // of its start tag in the page
    QString Action;
};

struct TFoundControl
{
    unsigned Offset = 0;
    int AncestorForm = -1;  // index into the forms, or -1
    bool HasFormAttribute = false;
    QString FormAttribute;
    THtmlControl Control;
};

std::optional<THtmlControl> ControlOf(const GumboElement &element)
{
    QString defaultType;
    switch (element.tag) {
    case GUMBO_TAG_INPUT:
        defaultType = QStringLiteral("text");
        break;
    case GUMBO_TAG_BUTTON:
        defaultType = QStringLiteral("submit");
        break;
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
        break;
    default:
        return std::nullopt;
    }
    if (!HasAttribute(element, "name"))
        return std::nullopt;
    THtmlControl control;
    control.Tag = QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    control.Type = HasAttribute(element, "type") ? AttributeValue(element, "type").toLower() : defaultType;
    control.Name = AttributeValue(element, "name");
    control.Value = AttributeValue(element, "value");
    return control;
}

// The forms and controls of a parsed page, with what deciding each control's
// form needs.
class TPageReader
{
public:
    explicit TPageReader(const QByteArray &page) : m_page(page), m_opaque(size_t(page.size()), false) {}

    void Read(const GumboNode *document)
    {
        // Pages can nest deeply: walk with an explicit stack, not recursion.
        std::vector<std::pair<const GumboNode *, int>> pending = {{document, -1}};
        while (!pending.empty()) {
            const auto [node, form] = pending.back();
            pending.pop_back();
            const GumboVector *children = nullptr;
            int childForm = form;
            switch (node->type) {
            case GUMBO_NODE_DOCUMENT:
                children = &node->v.document.children;
                break;
            case GUMBO_NODE_ELEMENT:
                children = &node->v.element.children;
                childForm = ReadElement(node->v.element, form);
                break;
            case GUMBO_NODE_TEMPLATE:
                // A template's content is inert: its controls belong to no form.
                MarkOpaque(node->v.element.original_tag);
                break;
            case GUMBO_NODE_COMMENT:
            case GUMBO_NODE_CDATA:
                MarkOpaque(node->v.text.original_text);
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
                if (node->parent && node->parent->type == GUMBO_NODE_ELEMENT
                    && HoldsRawText(node->parent->v.element.tag))
                    MarkOpaque(node->v.text.original_text);
                break;
            }
            if (children)
                for (unsigned i = children->length; i-- > 0;)
                    pending.emplace_back(static_cast<const GumboNode *>(children->data[i]), childForm);
        }
    }

    std::optional<TFormParts> FirstHolding(const QString &controlName)
    {
        std::vector<int> formOrder(m_forms.size());
        for (size_t i = 0; i < formOrder.size(); ++i)
            formOrder[i] = int(i);
        std::sort(formOrder.begin(), formOrder.end(),
                  [this](int a, int b) { return m_forms[size_t(a)].Offset < m_forms[size_t(b)].Offset; });
        std::vector<std::vector<const TFoundControl *>> controlsOf(m_forms.size());
        std::sort(m_controls.begin(), m_controls.end(),
                  [](const TFoundControl &a, const TFoundControl &b) { return a.Offset < b.Offset; });
        const std::vector<unsigned> formEnds = FormEndTags();
        for (const TFoundControl &control : m_controls) {
            const int form = OwnerOf(control, formOrder, formEnds);
            if (form >= 0)
                controlsOf[size_t(form)].push_back(&control);
        }
        for (const int form : formOrder) {
            const std::vector<const TFoundControl *> &controls = controlsOf[size_t(form)];
            const bool holds = std::any_of(controls.begin(), controls.end(), [&controlName](const auto *control) {
                return control->Control.Name.compare(controlName, Qt::CaseInsensitive) == 0;
            });
            if (!holds)
                continue;
            TFormParts parts;
            parts.Action = m_forms[size_t(form)].Action;
            for (const TFoundControl *control : controls)
                parts.Controls.append(control->Control);
            return parts;
        }
        return std::nullopt;
    }

private:
    // The form its children sit in.
    int ReadElement(const GumboElement &element, int form)
    {
        MarkOpaque(element.original_tag);
        const bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
        // A form attribute names the first element of that id, whatever it is.
        if (const GumboAttribute *id = gumbo_get_attribute(&element.attributes, "id"))
            if (const QString key = QString::fromUtf8(id->value); !m_firstWithId.contains(key))
                m_firstWithId.insert(key, html && element.tag == GUMBO_TAG_FORM ? int(m_forms.size()) : -1);
        if (!html)
            return form;
        if (element.tag == GUMBO_TAG_FORM) {
            m_forms.push_back({element.start_pos.offset, AttributeValue(element, "action").trimmed()});
            return int(m_forms.size()) - 1;
        }
        if (std::optional<THtmlControl> control = ControlOf(element))
            m_controls.push_back({element.start_pos.offset, form, HasAttribute(element, "form"),
                                  AttributeValue(element, "form"), std::move(*control)});
        return form;
    }

    void MarkOpaque(const GumboStringPiece &text)
    {
        if (!text.data || text.length == 0)
            return;
        const qsizetype start = text.data - m_page.constData();
        if (start < 0 || start + qsizetype(text.length) > m_page.size())
            return;
        std::fill_n(m_opaque.begin() + start, text.length, true);
    }

    // The offsets of the real "</form" end tags of the page, in order: those
    // outside start tags, comments and raw text.
    std::vector<unsigned> FormEndTags() const
    {
        std::vector<unsigned> ends;
        const QByteArray needle = QByteArrayLiteral("</form");
        for (qsizetype at = m_page.indexOf(needle); at >= 0; at = m_page.indexOf(needle, at + 1)) {
            if (m_opaque[size_t(at)])
                continue;
            const qsizetype next = at + needle.size();
            const char after = next < m_page.size() ? m_page.at(next) : '\0';
            if (after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' || after == '\r'
                || after == '\f')
                ends.push_back(unsigned(at));
        }
        return ends;
    }

    int OwnerOf(const TFoundControl &control, const std::vector<int> &formOrder,
                const std::vector<unsigned> &formEnds) const
    {
        if (control.HasFormAttribute)
            return m_firstWithId.value(control.FormAttribute, -1);
        if (control.AncestorForm >= 0)
            return control.AncestorForm;
        // The parser keeps a form open for the controls that follow it even
        // when the tree closed it, as a form placed between table rows is:
        // the last form started before the control, unless a "</form>" came
        // between.
        const auto after =
            std::upper_bound(formOrder.begin(), formOrder.end(), control.Offset,
                             [this](unsigned offset, int form) { return offset < m_forms[size_t(form)].Offset; });
        if (after == formOrder.begin())
            return -1;
        const int form = *(after - 1);
        const auto end = std::upper_bound(formEnds.begin(), formEnds.end(), m_forms[size_t(form)].Offset);
        return end != formEnds.end() && *end < control.Offset ? -1 : form;
    }

    const QByteArray &m_page;
    std::vector<bool> m_opaque;
    std::vector<TFoundForm> m_forms;
    std::vector<TFoundControl> m_controls;
    QHash<QString, int> m_firstWithId;  // id -> form index, -1 when the element is no form
};

}  // namespace

std::optional<THtmlForm> THtmlForm::FindHolding(const QString &html, const QString &controlName)
{
    const QByteArray page = html.toUtf8();
    if (!WithinMarkupBudget(page))
        return std::nullopt;
    GumboOptions options = kGumboDefaultOptions;
    // Every recorded error copies the stack of open elements.
    options.max_errors = 0;
    const auto destroy = [&options](GumboOutput *output) { gumbo_destroy_output(&options, output); };
    const std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&options, page.constData(), size_t(page.size())), destroy);
    TPageReader reader(page);
    reader.Read(output->document);
    std::optional<TFormParts> parts = reader.FirstHolding(controlName);
    if (!parts)
        return std::nullopt;
    THtmlForm form;
    form.m_action = std::move(parts->Action);
    form.m_controls = std::move(parts->Controls);
    return form;
}

const THtmlControl *THtmlForm::Control(const QString &name) const
{
    for (const THtmlControl &control : m_controls)
        if (control.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &control;
    return nullptr;
}
