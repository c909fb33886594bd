/*
 * Turns a node's entries into lines of property-list text and converts text to and from its
 * escaped form. WriteLines does the work for both outputs: it walks `types` in stored order, takes
 * plain values from `values` and calls itself for nested containers, one tab deeper each time.
 * Write sends the encoded lines to a stream, while DumpText joins a more readable variant that
 * Dump puts on the clipboard. DecodeText is the counterpart the reader applies to keys and values,
 * so a change to EncodeText must keep the two in step.
 */
#include "framework/core/Strings.h"
#include "framework/files/TextStreams.h"
#include "plist/PlistDict.h"

#include <QClipboard>
#include <QGuiApplication>

// Ampersands are left alone, so text that already held "&lt;" looks the same as a converted "<".
// That suits the dump; saved values go through EncodeText.
QString plistDict::BracketsToCode(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

QString plistDict::CodeToBrackets(const QString &text) {
    QString out = text;
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return out;
}

QString plistDict::EncodeText(const QString &text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        // The reader turns a raw carriage return into a line feed, so only a reference brings it
        // back unchanged.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            // XML has no way to hold the other control characters, not even
            // as references: a file holding one is unreadable to every
            // reader, ours included, so they are left out.
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) ||
                c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            out += c;
        }
    }
    return out;
}

// Works in one pass and never rescans its output: "&amp;lt;" becomes "&lt;", not "<".
QString plistDict::DecodeText(const QString &text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        // A reference is short; anything else is a bare "&" and stays.
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        // Rules out "&;" and limits the name between "&" and ";" to 11 characters.
        if (semi > i + 1 && semi - i <= 12) {
            const QString ref = text.mid(i + 1, semi - i - 1);
            char32_t code = 0;
            if (ref == QLatin1String("lt"))
                code = '<';
            else if (ref == QLatin1String("gt"))
                code = '>';
            else if (ref == QLatin1String("amp"))
                code = '&';
            else if (ref == QLatin1String("quot"))
                code = '"';
            else if (ref == QLatin1String("apos"))
                code = '\'';
            else if (ref.startsWith(QLatin1Char('#'))) {
                bool ok = false;
                // "#x41" is read as hex 41 and "#65" as decimal 65, both giving "A". Only a
                // lower-case x marks hex.
                const bool hex = ref.size() > 1 && (ref.at(1) == QLatin1Char('x'));
                const QString digits = ref.mid(hex ? 2 : 1);
                // toUInt would accept a leading plus sign, so signed digits are turned away here;
                // `ok` stays false and the reference remains as text.
                const uint value = digits.isEmpty() || digits.at(0) == QLatin1Char('-') ||
                                           digits.at(0) == QLatin1Char('+')
                                       ? 0
                                       : digits.toUInt(&ok, hex ? 16 : 10);
                // Zero, surrogates and values past the Unicode range leave `code` at 0, which
                // means not decoded.
                if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                    code = value;
            }
            if (code != 0) {
                out += QString::fromUcs4(&code, 1);
                i = semi + 1;
                continue;
            }
        }
        // Only the "&" is copied, so a real reference further on is still found: "&x&lt;" gives
        // "&x<".
        out += c;
        ++i;
    }
    return out;
}

// The lines of the node's entries. The writer encodes keys and values; the
// dump shows keys as they stand and adds a search line after each key.
void plistDict::WriteLines(QStringList &out, int level, bool dump) const {
    const QString indent(level > 0 ? level : 0, QLatin1Char('\t'));
    for (int i = 0; i < types.Count(); ++i) {
        const QString &key = types.KeyAt(i);
        const QString &type = types.ValueAt(i);
        const bool isDict = Text::Equals(type, QStringLiteral("dict"));
        const bool isList = Text::Equals(type, QStringLiteral("array"));
        QString value;
        if (!isDict && !isList)
            value = dump ? BracketsToCode(values.Lookup(key)) : EncodeText(values.Lookup(key));
        // Array elements carry no key; their order alone gives the numbers back on reading.
        if (!isArray) {
            out << indent + QStringLiteral("<key>") + (dump ? key : EncodeText(key)) +
                       QStringLiteral("</key>");
            if (dump)
                out << indent + (searched.HasKey(key) ? QStringLiteral("<search/>")
                                                      : QStringLiteral("<nosearch/>"));
        }
        // The tabs and line breaks around the value do no harm, because the reader strips all
        // whitespace from data.
        if (Text::Equals(type, QStringLiteral("data"))) {
            out << indent + QStringLiteral("<data>") << indent + value
                << indent + QStringLiteral("</data>");
        } else if (isDict || isList) {
            // Only positions from 1 up are taken as children.
            const int pos = ChildPosition(key);
            if (pos <= 0)
                continue;
            const plistDict &c = *children.at(pos);
            // A list looked up but never filled is written as the empty
            // array it stands for.
            const QString tag = isList || (c.provisional && c.count() == 0)
                                    ? QStringLiteral("array")
                                    : QStringLiteral("dict");
            if (c.count() <= 0) {
                out << indent + QLatin1Char('<') + tag + QStringLiteral("/>");
            } else {
                out << indent + QLatin1Char('<') + tag + QLatin1Char('>');
                c.WriteLines(out, level + 1, dump);
                out << indent + QStringLiteral("</") + tag + QLatin1Char('>');
            }
        } else if (Text::Equals(type, QStringLiteral("boolean"))) {
            // Whatever does not equal "true", an empty value included, is written as false.
            out << indent + (Text::Equals(value, QStringLiteral("true"))
                                 ? QStringLiteral("<true/>")
                                 : QStringLiteral("<false/>"));
        } else {
            // The stored type serves as the tag name, so element types the store does not know
            // survive a load and save.
            out << indent + QLatin1Char('<') + type + QLatin1Char('>') + value +
                       QStringLiteral("</") + type + QLatin1Char('>');
        }
    }
}

void plistDict::Write(TextOutputStream &stream, int level) const {
    QStringList lines;
    WriteLines(lines, level, false);
    for (const QString &line : std::as_const(lines))
        stream.WriteLine(line);
}

// Each line, the last one too, ends in a carriage return; a node without entries gives an empty
// string.
QString plistDict::DumpText(int level) const {
    QStringList lines;
    WriteLines(lines, level, true);
    QString out;
    for (const QString &line : std::as_const(lines))
        out += line + QLatin1Char('\r');
    return out;
}

// Adds to the text already on the clipboard, so dumps of several nodes follow one another. A
// caller who wants this node alone must clear it first.
void plistDict::Dump(int level) const {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(clipboard->text() + DumpText(level));
}
