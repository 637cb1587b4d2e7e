/*
 * Binds a business object to the context's bank file, to a given file, or to another object's
 * connection.
 */
#include "TLanBs_Main.h"

#include "core/context/TGlobe.h"

TLanBs_Main::TLanBs_Main() : TLanBs_Base(Globe().DbFile)
{
}

TLanBs_Main::TLanBs_Main(const QString &dbFile) : TLanBs_Base(dbFile)
{
}

TLanBs_Main::TLanBs_Main(TConnection connection) : TLanBs_Base(std::move(connection))
{
}
