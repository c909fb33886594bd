#include "framework/core/Strings.h"
#include "framework/files/TextStreams.h"
#include "plist/PlistDict.h"
#include "plist/PlistFile.h"

#include <vector>

// Reads the body of a dictionary or array: everything after its opening tag
// up to its closing tag. Elements may stand one per line, as the store
// writes them, or anywhere else; comments, processing instructions, CDATA
// sections and attributes are understood, and whitespace between elements
// means nothing. Nesting is followed with a stack of its own, not by
// recursion, and refused beyond plistDict::MaxDepth.
class plistReader {
  public:
    enum Status { Complete, Truncated, TooDeep };

    plistReader(const QString &text, plist *root) : s_(text), root_(root) {}

    Status Read(plistDict *top) {
        std::vector<Frame> stack;
        stack.push_back(Frame{top, {}, QString(), false});
        while (true) {
            const qsizetype lt = s_.indexOf(QLatin1Char('<'), i_);
            if (lt < 0)
                return Truncated;
            i_ = lt;
            if (SkipMarkup()) {
                if (i_ < 0)
                    return Truncated;
                continue;
            }
            Tag tag;
            if (!ReadTag(tag))
                return Truncated;
            if (tag.name.isEmpty())
                continue;
            Frame &frame = stack.back();
            plistDict *node = frame.node;
            const QString lname = tag.name.toLower();

            if (tag.closing) {
                // A closing tag that does not close this container is stray.
                if (lname == (node->isArray ? QLatin1String("array") : QLatin1String("dict"))) {
                    stack.pop_back();
                    if (stack.empty())
                        return Complete;
                }
                continue;
            }

            if (lname == QLatin1String("key")) {
                QString key;
                if (!tag.selfClosing && !ReadContent(tag.name, key))
                    return Truncated;
                if (!node->isArray) {
                    frame.key = plistDict::DecodeText(key);
                    frame.hasKey = true;
                }
                continue;
            }

            // A value: an array numbers it, a dictionary needs a key first
            // (a value without one is read and dropped).
            QString key;
            bool attach = true;
            if (node->isArray) {
                key = QString::number(node->count());
                node->indexOf = node->count();
            } else if (frame.hasKey) {
                key = frame.key;
                frame.hasKey = false;
            } else {
                attach = false;
            }
            if (attach && node->Exists(key))
                node->RemoveKey(key); // a repeated key: the later entry counts

            if (lname == QLatin1String("dict") || lname == QLatin1String("array")) {
                const bool array = lname == QLatin1String("array");
                if (static_cast<int>(stack.size()) >= plistDict::MaxDepth)
                    return TooDeep;
                Ref<plistDict> child;
                if (attach) {
                    child = node->NewChild(key, array);
                } else {
                    child = MakeRef<plistDict>();
                    child->Constructor();
                }
                child->Load(nullptr, key, array, attach ? node : nullptr, root_, false);
                if (!tag.selfClosing)
                    stack.push_back(
                        Frame{child.raw(), attach ? Ref<plistDict>() : child, {}, false});
                continue;
            }

            QString type = tag.name;
            QString text;
            if (lname == QLatin1String("true") || lname == QLatin1String("false")) {
                QString ignored;
                if (!tag.selfClosing && !ReadContent(tag.name, ignored))
                    return Truncated;
                type = QStringLiteral("boolean");
                text = lname;
            } else if (tag.selfClosing) {
                // An empty element is an empty value of its type.
                if (lname == QLatin1String("integer") || lname == QLatin1String("real"))
                    text = QStringLiteral("0");
            } else {
                QString raw;
                if (!ReadContent(tag.name, raw))
                    return Truncated;
                text = plistDict::DecodeText(raw);
                if (lname == QLatin1String("data")) {
                    QString packed;
                    packed.reserve(text.size());
                    for (QChar c : std::as_const(text))
                        if (!c.isSpace())
                            packed.append(c);
                    text = packed;
                }
            }
            if (attach) {
                node->values.Set(key, text);
                node->types.Set(key, type);
            }
        }
    }

  private:
    struct Frame {
        plistDict *node;
        Ref<plistDict> keep; // holds a node that is read but not attached
        QString key;
        bool hasKey;
    };
    struct Tag {
        QString name;
        bool closing = false;
        bool selfClosing = false;
    };

    bool At(const char *text) const {
        return s_.mid(i_, qstrlen(text)).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    }

    // Comments, processing instructions, CDATA and declarations between
    // elements carry nothing for the store. Leaves i_ after them (-1 when
    // the text ends inside one) and answers whether there was one.
    bool SkipMarkup() {
        const char *end = nullptr;
        if (At("<!--"))
            end = "-->";
        else if (At("<![CDATA["))
            end = "]]>";
        else if (At("<?"))
            end = "?>";
        else if (At("<!"))
            end = ">";
        else
            return false;
        const qsizetype at = s_.indexOf(QLatin1String(end), i_ + 2);
        i_ = at < 0 ? -1 : at + qstrlen(end);
        return true;
    }

    // The tag at i_, which holds "<". Attributes are passed over (quoted
    // values may hold ">"). False when the text ends inside the tag.
    bool ReadTag(Tag &tag) {
        qsizetype p = i_ + 1;
        if (p < s_.size() && s_.at(p) == QLatin1Char('/')) {
            tag.closing = true;
            ++p;
        }
        const qsizetype nameStart = p;
        while (p < s_.size() && (s_.at(p).isLetterOrNumber() || s_.at(p) == QLatin1Char('_') ||
                                 s_.at(p) == QLatin1Char('-') || s_.at(p) == QLatin1Char('.') ||
                                 s_.at(p) == QLatin1Char(':')))
            ++p;
        tag.name = s_.mid(nameStart, p - nameStart);
        QChar quote;
        while (p < s_.size()) {
            const QChar c = s_.at(p);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                tag.selfClosing = p > i_ + 1 && s_.at(p - 1) == QLatin1Char('/');
                i_ = p + 1;
                return true;
            } else if (c == QLatin1Char('<') && tag.name.isEmpty()) {
                // A lone "<" in text between elements: not a tag.
                i_ = p;
                return true;
            }
            ++p;
        }
        return false;
    }

    // The raw text of an element up to its closing tag, with CDATA sections
    // taken literally (their characters protected from entity decoding) and
    // comments dropped; line endings are made line feeds, as XML reads them.
    // Leaves i_ after the closing tag; false when it never comes.
    bool ReadContent(const QString &element, QString &out) {
        const QString closing = QStringLiteral("</") + element;
        out.clear();
        qsizetype p = i_;
        while (true) {
            const qsizetype lt = s_.indexOf(QLatin1Char('<'), p);
            if (lt < 0)
                return false;
            AppendText(out, s_.mid(p, lt - p), false);
            if (s_.mid(lt, closing.size()).compare(closing, Qt::CaseInsensitive) == 0) {
                qsizetype q = lt + closing.size();
                while (q < s_.size() && s_.at(q).isSpace())
                    ++q;
                if (q < s_.size() && s_.at(q) == QLatin1Char('>')) {
                    i_ = q + 1;
                    return true;
                }
            }
            if (s_.mid(lt, 9) == QLatin1String("<![CDATA[")) {
                const qsizetype end = s_.indexOf(QLatin1String("]]>"), lt + 9);
                if (end < 0)
                    return false;
                AppendText(out, s_.mid(lt + 9, end - lt - 9), true);
                p = end + 3;
                continue;
            }
            if (s_.mid(lt, 4) == QLatin1String("<!--")) {
                const qsizetype end = s_.indexOf(QLatin1String("-->"), lt + 4);
                if (end < 0)
                    return false;
                p = end + 3;
                continue;
            }
            // Anything else is taken as text, whatever it looks like.
            out.append(QLatin1Char('<'));
            p = lt + 1;
        }
    }

    static void AppendText(QString &out, const QString &piece, bool literal) {
        QString text = piece;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (literal)
            text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        out.append(text);
    }

    const QString s_;
    plist *root_;
    qsizetype i_ = 0;
};

void plistDict::Load(TextInputStream *stream, const QString &key, bool array, plistDict *parentNode,
                     plist *root, bool readBody) {
    values.Clear();
    types.Clear();
    name = key;
    parent = parentNode;
    rootClass = root;
    indexOf = -1;
    isArray = array;
    if (!readBody || !stream)
        return;
    plistReader reader(stream->ReadAll(), root);
    const plistReader::Status status = reader.Read(this);
    if (status == plistReader::Complete || !root)
        return;
    root->loadFailed = true;
    SetError(true, status == plistReader::TooDeep
                       ? QStringLiteral("Nested too deep: the file was read only in part")
                       : QStringLiteral("Cut short: the file was read only in part"));
}
