#include "commands/ProtectedLocations.h"

#include <gtest/gtest.h>

namespace {

TEST(ProtectedLocationsTest, TheSystemsFoldersByWholeComponents)
{
    struct Case { QByteArray path; bool protectedLocation; };
    const Case cases[] = {
        {"/usr", true},           {"/usr/bin", true},        {"/usr/share/doc", true}, {"/etc", true},
        {"/var/log", true},       {"/bin", true},            {"/sbin", true},          {"/lib", true},
        {"/lib64", true},         {"/lib/x86_64-linux-gnu", true}, {"/boot", true},    {"/proc/1", true},
        {"/sys", true},           {"/dev", true},            {"/run/user/1000", true}, {"/usr/../etc", true},
        {"/usr/local", false},    {"/usr/local/bin", false}, {"/usr/local/lib", false}, {"/opt", false},
        {"/opt/tool/etc", false}, {"/home", false},          {"/home/u/usr", false},   {"/media/u/x", false},
        {"/mnt", false},          {"/run/media/u/stick", false}, {"/srv", false},      {"/", false},
        {"/usrdata", false},      {"/etcetera", false},      {"/variable", false},     {"/usr/locale", true},
        {"/tmp", false},          {"/home/u/var", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProtectedLocations::isProtectedSystemLocation(c.path), c.protectedLocation) << c.path.toStdString();
}

} // namespace
