#include "browser/TypeNameTable.h"

#include "browser/FileAttributes.h"

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <limits>

namespace {

struct TypeNameStore
{
    TypeNameStore() { numbers.insert(names.at(1), 1); }

    QReadWriteLock lock;
    QHash<QString, quint16> numbers;
    QList<QString> names{QString(), FileAttributes::unknownType()}; // index 0 is no name
};

TypeNameStore &typeNameStore()
{
    static TypeNameStore store;
    return store;
}

} // namespace

quint16 TypeNameTable::numberOf(const QString &name)
{
    TypeNameStore &store = typeNameStore();
    {
        QReadLocker reading(&store.lock);
        if (const auto found = store.numbers.constFind(name); found != store.numbers.cend())
            return *found;
    }
    QWriteLocker writing(&store.lock);
    if (const auto found = store.numbers.constFind(name); found != store.numbers.cend())
        return *found;
    if (store.names.size() > std::numeric_limits<quint16>::max())
        return 1; // the unknown type
    const auto number = quint16(store.names.size());
    store.names.append(name);
    store.numbers.insert(name, number);
    return number;
}

QString TypeNameTable::nameOf(quint16 number)
{
    TypeNameStore &store = typeNameStore();
    QReadLocker reading(&store.lock);
    return number < store.names.size() ? store.names.at(number) : QString();
}
