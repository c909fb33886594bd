#include "framework/core/Strings.h"
#include "plist/PlistDict.h"

QString plistDict::AbsolutePath() {
    path = QLatin1Char(':') + name;
    if (!parent)
        return path;
    BuildPath(parent, path);
    return path;
}

void plistDict::BuildPath(plistDict *ancestor, const QString &pathSoFar) {
    // Up to the first ancestor named "root"; a chain that ends without one
    // gives the path as far as it goes.
    path = pathSoFar;
    while (ancestor) {
        if (Text::Equals(ancestor->name, QStringLiteral("root"))) {
            path = QStringLiteral(":root") + path;
            return;
        }
        path = QLatin1Char(':') + ancestor->name + path;
        ancestor = ancestor->parent;
    }
}

bool plistDict::Contains(const plistDict *node) const {
    for (const plistDict *p = node; p; p = p->parent)
        if (p == this)
            return true;
    return false;
}

void plistDict::Move(const QString &key, const Ref<plistDict> &destination, bool remove,
                     const QString &newName) {
    MoveEntry(key, destination.raw(), remove, newName);
}

void plistDict::Move(const QString &key, const Ref<plistDict> &destination) {
    MoveEntry(key, destination.raw(), true, QString());
}

void plistDict::Copy(const QString &key, const Ref<plistDict> &destination) {
    MoveEntry(key, destination.raw(), false, QString());
}

void plistDict::Rename(const QString &key, const QString &newName) {
    SetError(false, QString());
    if (Exists(newName)) {
        SetError(true, QStringLiteral("Key ") + newName + QStringLiteral(" already exists."));
        return;
    }
    MoveEntry(key, this, true, newName);
}

// Rebuilds the entry in the destination and answers whether all of it got
// there; the source is removed only then, so a refusal loses nothing.
bool plistDict::MoveEntry(const QString &key, plistDict *destination, bool remove,
                          const QString &newName) {
    SetError(false, QString());
    if (!destination) {
        SetError(true, QStringLiteral("Destination is nil"));
        return false;
    }
    if (!Exists(key)) {
        SetError(true, QStringLiteral("Source does not exist."));
        return false;
    }
    const QString type = types.Lookup(key);
    const QString entryName = newName.isEmpty() ? key : newName;
    const bool isDict = Text::Equals(type, QStringLiteral("dict"));
    const bool isList = Text::Equals(type, QStringLiteral("array"));

    // Onto itself the copy would be the entry itself, which the removal
    // would then lose.
    if (destination == this && !destination->isArray && Text::Equals(entryName, key)) {
        SetError(true, QStringLiteral("Destination is the source: ") + key);
        return false;
    }

    bool complete = true;
    if (!isDict && !isList) {
        // Scalars go over as their stored text and type, so nothing of the
        // value is lost on the way (integers beyond 32 bits, unknown types).
        const QString text = values.Lookup(key);
        if (destination->isArray) {
            const int before = destination->count();
            destination->AppendRaw(type, text);
            complete = destination->count() == before + 1;
        } else if (Text::Equals(type, QStringLiteral("data"))) {
            destination->StoreRaw(entryName, type, text);
        } else {
            complete = destination->StoreChecked(entryName, type, text);
        }
    } else {
        const Ref<plistDict> source = child(key);
        if (source->Contains(destination)) {
            SetError(true, QStringLiteral("Destination lies inside the source: ") + key);
            return false;
        }
        Ref<plistDict> target;
        if (destination->isArray) {
            if (isDict)
                destination->AppendDict();
            else
                destination->AppendArray();
            target = destination->index(destination->count() - 1);
        } else {
            if (isDict)
                destination->AddChild(entryName);
            else
                destination->AddArray(entryName);
            // A container already there takes the entries in; a plain value
            // under the name refuses them.
            const QString there = destination->types.Lookup(entryName);
            if (IsContainer(there))
                target = destination->child(entryName);
        }
        if (!target)
            return false;
        source->MoveFirst();
        while (!source->eof) {
            const QString k = source->CurrentKey();
            if (source->eof)
                break;
            if (!source->MoveEntry(k, target.raw(), false, QString()))
                complete = false;
            source->MoveNext();
        }
    }
    if (remove && complete) {
        if (isArray) {
            int position = 0;
            bool ok = false;
            position = key.toInt(&ok);
            if (ok)
                Remove(position);
            else
                RemoveKey(key);
        } else {
            RemoveKey(key);
        }
    }
    return complete;
}
