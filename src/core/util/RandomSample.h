#pragma once

#include <QList>
#include <QRandomGenerator>

// A uniform draw without replacement: every subset of `count` items is equally
// likely and comes in random order. A partial Fisher-Yates shuffle, so drawing
// 100 of 80,000 ids costs 100 swaps, not a sort of all of them.
namespace RandomSample {

template <typename T>
QList<T> Draw(QList<T> items, qsizetype count, QRandomGenerator &random = *QRandomGenerator::global())
{
    count = qBound<qsizetype>(0, count, items.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype j = i + qsizetype(random.bounded(quint64(items.size() - i)));
        items.swapItemsAt(i, j);
    }
    items.resize(count);
    return items;
}

}  // namespace RandomSample
