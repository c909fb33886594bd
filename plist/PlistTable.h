#pragma once
#include <QHash>
#include <QList>
#include <QString>

// A table from key to value whose keys match without regard to letter case
// and which gives its keys in the order they were first stored. The order
// matters: it is the order in which a node is written, walked and dumped,
// and for an array it must be the order of the element numbers.
template <class V> class plistTable {
  public:
    int Count() const { return static_cast<int>(keys_.size()); }
    bool HasKey(const QString &key) const { return index_.contains(Fold(key)); }

    // The value stored under key, or fallback when there is none.
    V Lookup(const QString &key, const V &fallback = V()) const {
        auto it = index_.constFind(Fold(key));
        return it == index_.constEnd() ? fallback : values_.at(*it);
    }

    // Stores value under key; a key already present keeps its place and the
    // spelling it was first stored with.
    void Set(const QString &key, const V &value) {
        const QString folded = Fold(key);
        auto it = index_.constFind(folded);
        if (it != index_.constEnd()) {
            values_[*it] = value;
            return;
        }
        index_.insert(folded, static_cast<int>(keys_.size()));
        keys_.append(key);
        values_.append(value);
    }

    bool Remove(const QString &key) {
        auto it = index_.find(Fold(key));
        if (it == index_.end())
            return false;
        const int at = *it;
        index_.erase(it);
        keys_.removeAt(at);
        values_.removeAt(at);
        for (auto i = index_.begin(); i != index_.end(); ++i)
            if (*i > at)
                --*i;
        return true;
    }

    void Clear() {
        keys_.clear();
        values_.clear();
        index_.clear();
    }

    // Positions count from 0 in key order.
    const QString &KeyAt(int i) const { return keys_.at(i); }
    const V &ValueAt(int i) const { return values_.at(i); }

    static QString Fold(const QString &key) { return key.toCaseFolded(); }

  private:
    QList<QString> keys_;
    QList<V> values_;
    QHash<QString, int> index_;
};
