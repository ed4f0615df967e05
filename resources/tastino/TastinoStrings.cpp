/*
 * Serves the tutor's string table. The entries of the included table are converted from UTF-8 to
 * Windows-1250 once and kept in an SStringModule, which is registered with the shared string
 * lookup on first use. Each text is read back as a QString. Every reading helper goes through
 * TvkString, so whichever call comes first also registers the module. The message helpers pass
 * their string id on to TvkMessageBox.
 */
#include "resources/tastino/TastinoStrings.h"

#include "common/Cp1250.h"
#include "common/ui/ModalHost.h"
#include "resources/tastino/TastinoContact.h"

#include <QRegularExpression>

#include <string>

namespace {

struct SEntry
{
    unsigned m_nId;
    const char* m_pszText; // UTF-8
};

const SEntry kEntries[] = {
#include "resources/tastino/TastinoStringTable.inc"
};

std::string ToCp1250(const char* pszUtf8)
{
    std::string text;
    Utf8ToCp1250(pszUtf8, text); // the table holds only Windows-1250 characters
    return text;
}

SStringModule BuildModule()
{
    SStringModule module;
    module.m_pszName = "Tastino";
    for (const SEntry& e : kEntries)
        module.m_mapStrings[e.m_nId] = ToCp1250(e.m_pszText);
    // These are assigned after the table loop, so they replace any table entry under 165, 166 or
    // 200. Both 165 and 200 hold the web address.
    module.m_mapStrings[165] = ToCp1250(kTastinoWebAddress);
    module.m_mapStrings[166] = ToCp1250(kTastinoMailAddress);
    module.m_mapStrings[200] = ToCp1250(kTastinoWebAddress);
    return module;
}

} // namespace

TvkModule TastinoStringModule()
{
    // A function-local static is built once, even with concurrent first calls, and the pointer
    // stays valid for the whole run.
    static const SStringModule module = BuildModule();
    return &module;
}

void RegisterTastinoStrings()
{
    // The lambda runs only once, so repeated calls never register the module a second time.
    static const bool registered = [] {
        RegisterStringModule(TastinoStringModule());
        return true;
    }();
    (void)registered;
}

QString QStringFromCp1250(const std::string& strText)
{
    QString out;
    out.reserve(static_cast<qsizetype>(strText.size()));
    // Each Windows-1250 byte maps to exactly one UTF-16 unit, so the output has as many characters
    // as the input has bytes.
    for (char ch : strText)
        out.append(QChar(static_cast<char16_t>(Cp1250ToUnicode(static_cast<unsigned char>(ch)))));
    return out;
}

std::string Cp1250FromQString(const QString& strText, char chReplacement)
{
    std::string out;
    out.reserve(static_cast<size_t>(strText.size()));
    // toUcs4 joins surrogate pairs first, so a character outside the BMP yields one replacement,
    // not two. A negative result from UnicodeToCp1250 means the character has no mapping.
    for (char32_t cp : strText.toUcs4()) {
        const int ch = UnicodeToCp1250(cp);
        if (ch >= 0)
            out += static_cast<char>(ch);
        else if (chReplacement)
            out += chReplacement;
    }
    return out;
}

QString TvkString(unsigned nId)
{
    RegisterTastinoStrings();
    std::string text;
    if (!LoadStringResource(nId, text))
        return QString();
    return QStringFromCp1250(text);
}

QString TvkStringFormat(unsigned nId, const QString& strArgument)
{
    QString text = TvkString(nId);
    // Only the first field is replaced. For example, "Datei %s fehlt" with "a.txt" gives "Datei
    // a.txt fehlt". "%ld" matches as a whole because of "l?". Any later fields stay as literal
    // text, and a text without a field comes back unchanged.
    static const QRegularExpression field(QStringLiteral("%(l?d|s)"));
    const QRegularExpressionMatch m = field.match(text);
    if (m.hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), strArgument);
    return text;
}

int TvkMessage(QWidget* pParent, unsigned nId, QMessageBox::Icon icon,
               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return TvkMessageBox(pParent, nId, TvkString(nId), icon, buttons, defaultButton);
}

int TvkMessageFormat(QWidget* pParent, unsigned nId, const QString& strArgument,
                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    return TvkMessageBox(pParent, nId, TvkStringFormat(nId, strArgument), icon, buttons);
}

int TvkSeriousError(QWidget* pParent, unsigned nId)
{
    // An id missing from the table adds an empty part, but the blank-line separators remain.
    const QString text = TvkString(nId) + QStringLiteral("\n\n") + TvkString(199) +
                         QStringLiteral("\n\n") + TvkString(200);
    return TvkMessageBox(pParent, nId, text, QMessageBox::Critical, QMessageBox::Ok);
}
