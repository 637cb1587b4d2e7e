/*
 * Holds the operations shared by the business objects. The default GetNewID and DeleteByID raise,
 * and the helpers read query results in the shapes most often asked for. MaxIdFrom reads through
 * an OpenDataSet result set, Scalar through the connection's table, and IdList takes integers
 * straight from the statement. JoinIds and CreateDerivedTable only build SQL text.
 */
#include "TLanBs_Base.h"

#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/util/Errors.h"

// An object without a table of its own keeps this default, which always raises QuizoraError.
qint64 TLanBs_Base::GetNewID()
{
    throw QuizoraError(QStringLiteral("Abstract operation GetNewID is not supported by this object"));
}

void TLanBs_Base::DeleteByID(qint64 id)
{
    throw QuizoraError(QStringLiteral("Abstract operation DeleteByID(%1) is not supported by this object").arg(id));
}

qint64 TLanBs_Base::MaxIdFrom(const QString &maxSql)
{
    // A MAX over an empty table returns one row holding NULL, and IsEmpty turns that into 0, as it
    // does an empty text.
    const std::unique_ptr<TResultSet> result = OpenDataSet(maxSql);
    if (result->RecordCount() == 0 || result->FieldCount() == 0)
        return 0;
    const TField field = result->Field(0);
    return field.IsEmpty() ? 0 : field.AsInteger();
}

QList<int> TLanBs_Base::IdList(const QString &sql, const QVariantList &params)
{
    // Straight from the statement: a draw reads tens of thousands of ids. A
    // column that reads as text (a virtual table's docid, say) converts too.
    const QList<qint64> values = Database().SelectIntegers(sql, params);
    QList<int> ids;
    ids.reserve(values.size());
    for (const qint64 value : values)
        ids.append(int(value));
    return ids;
}

QVariant TLanBs_Base::Scalar(const QString &sql, const QVariantList &params)
{
    const std::unique_ptr<TSQLiteTable> table = Database().Select(sql, params);
    // No column, no row, or a NULL first cell each give a null QVariant; otherwise the column's
    // kind picks the QVariant type.
    if (table->ColumnCount() == 0 || table->AtEnd() || table->CellIsNull(0))
        return QVariant();
    switch (table->ColumnKind(0)) {
    case TSQLiteKind::Integer:
        return table->CellInt(0);
    case TSQLiteKind::Float:
        return table->CellFloat(0);
    case TSQLiteKind::Blob:
        return table->CellBlob(0);
    case TSQLiteKind::Boolean:
        return table->CellBool(0);
    // Text columns and columns of the Null kind fall through to the cell's text.
    case TSQLiteKind::Text:
    case TSQLiteKind::Null:
        break;
    }
    return table->CellText(0);
}

QString TLanBs_Base::CreateDerivedTable()
{
    // A read-only main database gets a TEMP table on this connection, so derived data never writes
    // the bank file.
    return Database().ReadOnly() ? QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ")
                                 : QStringLiteral("CREATE TABLE IF NOT EXISTS ");
}

QString TLanBs_Base::JoinIds(const QList<int> &ids)
{
    QString list;
    // Reserves about seven characters per id as a starting capacity; longer ids just grow the
    // string.
    list.reserve(ids.size() * 7);
    for (const int id : ids) {
        // Puts a comma before every id but the first, so {4, 17} gives "4,17" and an empty list
        // gives an empty string.
        if (!list.isEmpty())
            list += u',';
        list += QString::number(id);
    }
    return list;
}
