/*
 * Sorts system error numbers into failure kinds and turns a result into a German text for the
 * student and an English line for the log. FromErrno classifies the number with KindOfErrno and
 * passes it to Failure, which fills the three fields; a default-constructed result means success.
 * StudentText and LogText only read those fields, so a result can be shown or logged any number of
 * times.
 */
#include "store/StoreResult.h"

#include <cerrno>
#include <cstring>

EStoreFailure SStoreResult::KindOfErrno(int nErrno)
{
    switch (nErrno) {
    // Errno 0 still maps to a failure kind (kOther), so a result built by FromErrno never reads as
    // Ok().
    case 0:
        return EStoreFailure::kOther;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return EStoreFailure::kNoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return EStoreFailure::kNoPermission;
    case EIO:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
    case ENXIO:
    case ENODEV:
    case EAGAIN:
        return EStoreFailure::kShareGone;
    case ENOENT:
    case ENOTDIR:
        return EStoreFailure::kMissing;
    case ELOOP:
        return EStoreFailure::kUnsafe;
    default:
        return EStoreFailure::kOther;
    }
}

SStoreResult SStoreResult::FromErrno(int nErrno, std::string strStep)
{
    return Failure(KindOfErrno(nErrno), std::move(strStep), nErrno);
}

SStoreResult SStoreResult::Failure(EStoreFailure eFailure, std::string strStep, int nErrno)
{
    SStoreResult result;
    result.m_eFailure = eFailure;
    result.m_nErrno = nErrno;
    result.m_strStep = std::move(strStep);
    return result;
}

std::string SStoreResult::StudentText() const
{
    switch (m_eFailure) {
    case EStoreFailure::kNone:
        return {};
    case EStoreFailure::kNoSpace:
        return "Auf dem Datenträger oder im Speicherkontingent ist kein Platz mehr frei. "
               "Schaffen Sie Platz oder bitten Sie die Lehrkraft oder den Administrator darum.";
    case EStoreFailure::kNoPermission:
        return "Tastino darf in den Ordner der Daten nicht schreiben (keine Berechtigung oder "
               "schreibgeschützt). Bitten Sie die Lehrkraft oder den Administrator, die Rechte zu prüfen.";
    case EStoreFailure::kShareGone:
        return "Der Ordner der Daten antwortet nicht (Netzwerk oder Laufwerk getrennt). "
               "Prüfen Sie die Verbindung und versuchen Sie es erneut.";
    case EStoreFailure::kLeaseLost:
        return "Sie sind inzwischen an einem anderen Rechner angemeldet. Ihre Daten werden hier nicht "
               "überschrieben; die Übungen dieser Sitzung werden für die Lehrkraft in einer eigenen Datei aufbewahrt.";
    case EStoreFailure::kTooLarge:
        return "Die Datei ist zu groß, um eine Datei von Tastino zu sein, und wird nicht gelesen.";
    case EStoreFailure::kCorrupt:
        return "Die Datei ist beschädigt oder keine Datei von Tastino.";
    case EStoreFailure::kMissing:
        return "Die Datei oder der Ordner der Daten fehlt.";
    case EStoreFailure::kUnsafe:
        return "An der Stelle der Datei steht eine Verknüpfung oder etwas anderes als eine Datei. "
               "Tastino folgt ihr aus Sicherheitsgründen nicht; bitten Sie die Lehrkraft, das zu prüfen.";
    case EStoreFailure::kOther:
        break;
    }
    // kOther ends up here. The system's own strerror text is appended in parentheses only when an
    // error number was recorded, so a Failure made without one gets the bare sentence.
    std::string text = "Die Daten können nicht gespeichert oder gelesen werden.";
    if (m_nErrno != 0)
        text += std::string(" (Systemmeldung: ") + std::strerror(m_nErrno) + ")";
    return text;
}

std::string SStoreResult::LogText() const
{
    // The array is indexed by the enum's numeric value, so these ten names must stay in the same
    // order as the ten kinds of EStoreFailure; any kind added to the enum needs its name here in
    // the same position.
    static const char* const kKinds[] = {"ok",         "no space",  "no permission", "share gone", "lease lost",
                                         "too large",  "corrupt",   "missing",       "unsafe",     "error"};
    // For example, FromErrno(ENOSPC, "write students/anna.student_a").LogText() gives the step,
    // then ": no space", then strerror(ENOSPC) in parentheses. An empty step is printed as
    // "store".
    std::string text = m_strStep.empty() ? std::string("store") : m_strStep;
    text += ": ";
    text += kKinds[static_cast<int>(m_eFailure)];
    if (m_nErrno != 0)
        text += std::string(" (") + std::strerror(m_nErrno) + ")";
    return text;
}
