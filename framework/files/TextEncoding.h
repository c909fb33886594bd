#pragma once
#include <QByteArray>
#include <QString>

// Text encodings of files that may come from the original system.
namespace TextEncoding {

bool IsValidUtf8(const QByteArray &bytes);
QString FromMacRoman(const QByteArray &bytes);
// ok (when given) is false when some character has no MacRoman form; such
// characters become "?".
QByteArray ToMacRoman(const QString &text, bool *ok = nullptr);
// UTF-8 when the bytes are valid UTF-8, MacRoman otherwise.
QString DecodeUtf8OrMacRoman(const QByteArray &bytes);

} // namespace TextEncoding
