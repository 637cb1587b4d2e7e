#include "TLanBs_Base.h"

#include "TResultSet.h"
#include "util/Errors.h"

qint64 TLanBs_Base::GetNewID()
{
    throw QuizoraError(QStringLiteral("Abstract operation GetNewID is not supported by this object"));
}

void TLanBs_Base::DeleteByID(qint64 id)
{
    throw QuizoraError(
        QStringLiteral("Abstract operation DeleteByID(%1) is not supported by this object").arg(id));
}

qint64 TLanBs_Base::MaxIdFrom(const QString &maxSql)
{
    const std::unique_ptr<TResultSet> result = OpenDataSet(maxSql);
    if (result->RecordCount() == 0 || result->FieldCount() == 0)
        return 0;
    const TField field = result->Field(0);
    return field.IsEmpty() ? 0 : field.AsInteger();
}
