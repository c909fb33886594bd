#pragma once
#include "framework/core/Exceptions.h"

#include <QHash>
#include <QString>
#include <type_traits>
#include <utility>
#include <vector>

// A map from keys to values that keeps its entries in the order they were
// first added (Key(i) and ValueAt(i) walk that order). Text keys are compared
// exactly, or without regard to letter case when the dictionary is made with
// caseSensitive false; the key first stored keeps its spelling.
//
//     Dictionary<QVariant> d;             // QString keys
//     Dictionary<Ref<Thing>, int> byId;   // integer keys
template <class V, class K = QString> class Dictionary {
  public:
    explicit Dictionary(bool caseSensitive = true) : caseSensitive_(caseSensitive) {}

    int Count() const { return int(entries_.size()); }
    bool HasKey(const K &key) const { return index_.contains(Fold(key)); }

    // The value of key; KeyNotFoundException when there is none.
    const V &Value(const K &key) const {
        auto it = index_.constFind(Fold(key));
        if (it == index_.constEnd())
            throw KeyNotFoundException(QStringLiteral("key not found"));
        return entries_[size_t(*it)].second;
    }
    // The value of key, or fallback when there is none.
    V Lookup(const K &key, const V &fallback) const {
        auto it = index_.constFind(Fold(key));
        return it == index_.constEnd() ? fallback : entries_[size_t(*it)].second;
    }
    void SetValue(const K &key, V value) {
        const K folded = Fold(key);
        auto it = index_.constFind(folded);
        if (it != index_.constEnd()) {
            entries_[size_t(*it)].second = std::move(value);
            return;
        }
        index_.insert(folded, int(entries_.size()));
        entries_.emplace_back(key, std::move(value));
    }
    // Removes key; KeyNotFoundException when there is none.
    void Remove(const K &key) {
        auto it = index_.find(Fold(key));
        if (it == index_.end())
            throw KeyNotFoundException(QStringLiteral("key not found"));
        const int at = *it;
        index_.erase(it);
        entries_.erase(entries_.begin() + at);
        for (auto &i : index_)
            if (i > at)
                --i;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    // Entries by position, 0 to Count() - 1; OutOfBoundsException otherwise.
    const K &Key(int i) const { return At(i).first; }
    const V &ValueAt(int i) const { return At(i).second; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    const std::pair<K, V> &At(int i) const {
        if (i < 0 || i >= Count())
            throw OutOfBoundsException(
                QStringLiteral("dictionary index %1 of %2").arg(i).arg(Count()));
        return entries_[size_t(i)];
    }
    K Fold(const K &key) const {
        if constexpr (std::is_same_v<K, QString>)
            return caseSensitive_ ? key : key.toCaseFolded();
        else
            return key;
    }

    bool caseSensitive_;
    std::vector<std::pair<K, V>> entries_;
    QHash<K, int> index_;
};
