// The binding layer through a small document kind declared here: every read form, child elements,
// lists, text conversion, saving.
#include "file_formats/XMLBinding.h"
#include "support/ErrorOf.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

// The tests declare a small book format and drive the generic binding layer through it. Each type
// describes its attributes and children in static tables, and its Def ties those tables to an
// element name. Load parses a text and returns the root binding, from which entries and lists are
// reached; Saved turns the whole document back into text, so most tests compare what the bindings
// report with what would be written. Reading is not free of side effects: a typed read of a
// missing member can add it to the tree, so the order of reads affects the saved text.
class TXMLEntryType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // The helper chosen for a member sets how it reads and writes: what an absent value gives,
    // whether a default or padding applies, and whether the value is an attribute or, as for
    // TOLC_ID, the text of a child element.
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Name"),   XMLValue("Password"), XMLGuarded("BytePool"),     XMLDefault("Version", "1", true),
        XMLPadded("Mask"), XMLInteger("ID"),     XMLChildInteger("TOLC_ID"), XMLWideText("Wide"),
    };
    // These values are indexes into Members, so both lists must stay in the same order: Name is 0
    // and Wide is 7. Adding a member to one of them alone would make Get and Set address the wrong
    // entry.
    enum { Name, Password, BytePool, Version, Mask, ID, TOLC_ID, Wide };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_INTEGER(ID)
};

class TXMLEntriesType : public TXMLNodeCollectionOf<TXMLEntryType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};

// A collection that is given no item tag: its Def is built with XMLElement, not with XMLList, so
// nothing says which child elements are its items.
class TXMLNoTagListType : public TXMLNodeCollection
{
public:
    using TXMLNodeCollection::TXMLNodeCollection;
    static const TXMLElementDef Def;
};

class TXMLBookType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // Title is the only member and so has index 0; the tests below use Get(0) and Set(0, ...) for
    // it.
    static constexpr TXMLMemberDef Members[] = {XMLText("Title")};
    // Only the kinds registered here can be asked for as typed children of a book; a name outside
    // the table, such as "Other", is refused. The table holds addresses, so the Defs may be
    // defined further down.
    static constexpr const TXMLElementDef *Children[] = {&TXMLEntriesType::Def, &TXMLEntryType::Def,
                                                         &TXMLNoTagListType::Def};
    static const TXMLElementDef Def;
};

// constinit forces these definitions to be initialised at compile time, so the pointers between
// them do not depend on the order in which static objects are constructed.
constinit const TXMLElementDef TXMLEntryType::Def = XMLElement<TXMLEntryType>("Entry");
constinit const TXMLElementDef TXMLEntriesType::Def = XMLList<TXMLEntriesType, TXMLEntryType>("Entries", "Entry");
constinit const TXMLElementDef TXMLNoTagListType::Def = XMLElement<TXMLNoTagListType>("Loose");
constinit const TXMLElementDef TXMLBookType::Def = XMLElement<TXMLBookType>("Book");

constexpr char Decl[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// The document object is a temporary here. The returned reference keeps the document alive, so
// callers need to hold nothing but the node.
TXMLRef<TXMLBookType> Load(const QByteArray &xml)
{
    return TXMLDocument::LoadFromXML(xml, QStringLiteral("Book.XML"))->GetDocBinding<TXMLBookType>();
}

// Any node will do, since its owner document is what gets saved: Saved(*entry) returns the text
// from Book down, not just the entry.
QByteArray Saved(const TXMLNode &node)
{
    return node.OwnerDocument().SaveToXML();
}

using qelttest::ErrorOf;

// The first type in the message tells the cases apart: Null stands for a value that is absent or
// empty, String for text that is there but is no valid integer.
const QString NullToString = "Could not convert variant of type (Null) into type (String)";
const QString NullToInteger = "Could not convert variant of type (Null) into type (Integer)";
const QString StringToInteger = "Could not convert variant of type (String) into type (Integer)";

TEST(XMLBinding, ReadFormsOfAbsentAndEmptyAttributes)
{
    // Every read of a missing attribute leaves it, empty, appended after the existing attributes.
    auto book = Load(QByteArray(Decl) + "<Book><Entry Name=\"a\" Password=\"\"/></Book>");
    auto entry = book->Child<TXMLEntryType>();

    // An attribute that is present but empty fails in the same way as an absent one, so a caller
    // cannot tell the two apart from the error.
    EXPECT_EQ(ErrorOf([&] { entry->Get(TXMLEntryType::Password); }), NullToString); // present, empty
    EXPECT_EQ(ErrorOf([&] { entry->Get(TXMLEntryType::Mask); }), NullToString);     // absent
    EXPECT_EQ(entry->Get(TXMLEntryType::BytePool), "");
    EXPECT_EQ(entry->Get(TXMLEntryType::Version), "1");
    EXPECT_EQ(ErrorOf([&] { entry->Get_ID(); }), NullToInteger);
    EXPECT_EQ(entry->GetByName("Wide"), "");
    // The new attributes stand in the order of the reads above, not in table order: Mask was read
    // before BytePool although the table lists it later. The reads that threw left theirs behind
    // too, and Version was stored with its default "1".
    EXPECT_EQ(Saved(*book), QByteArray(Decl)
                                + "<Book><Entry Name=\"a\" Password=\"\" Mask=\"\" BytePool=\"\" "
                                  "Version=\"1\" ID=\"\" Wide=\"\"/></Book>");
}

TEST(XMLBinding, ReadFormsOfPresentValues)
{
    auto book = Load("<Book><Entry Name=\"x\" Mask=\"ABC\" Version=\"10\" ID=\"-2147483648\">"
                     "<TOLC_ID>1001</TOLC_ID></Entry></Book>");
    auto entry = book->Child<TXMLEntryType>();
    EXPECT_EQ(entry->Get_Name(), "x");
    // The padded form puts a zero in front of text of odd length, so three characters become four.
    // The "0" set further down reads back as "00" by the same rule.
    EXPECT_EQ(entry->Get(TXMLEntryType::Mask), "0ABC");
    EXPECT_EQ(entry->Get(TXMLEntryType::Version), "10");
    // The lowest 32-bit value has no positive counterpart, so a conversion that parsed the digits
    // first and negated afterwards could overflow here.
    EXPECT_EQ(entry->Get_ID(), INT32_MIN);
    EXPECT_EQ(entry->GetInt(TXMLEntryType::TOLC_ID), 1001);
    entry->Set(TXMLEntryType::Mask, "0");
    EXPECT_EQ(entry->Get(TXMLEntryType::Mask), "00");
}

TEST(XMLBinding, IntegerConversions)
{
    auto entry = Load("<Book><Entry/></Book>")->Child<TXMLEntryType>();
    // The table covers both ends of the 32-bit range and the first value past each. The
    // twenty-digit number does not even fit 64 bits, so a parser that wrapped round would be
    // noticed. Trailing letters, a hex prefix and a lone sign are refused as well.
    const struct
    {
        const char *text;
        bool ok;
        qint32 value;
    } cases[] = {
        {"7", true, 7},           {"-12", true, -12},        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"12a", false, 0},
        {"0x10", false, 0},       {"-", false, 0},           {"99999999999999999999", false, 0},
    };
    for (const auto &c : cases) {
        // Writing by name takes plain text, which lets malformed values into an integer member;
        // Set_ID accepts only integers.
        entry->SetByName("ID", c.text);
        if (c.ok)
            EXPECT_EQ(entry->Get_ID(), c.value) << c.text;
        else
            EXPECT_EQ(ErrorOf([&] { entry->Get_ID(); }), StringToInteger) << c.text;
    }
    entry->Set_ID(7);
    EXPECT_EQ(entry->Get(TXMLEntryType::ID), "7");
}

TEST(XMLBinding, WritesKeepAttributesAndApplyDefaults)
{
    auto entry = Load("<Book><Entry Name=\"a\" Version=\"3\"/></Book>")->Child<TXMLEntryType>();
    entry->Set_Name("");                    // empty text keeps the attribute
    entry->Set(TXMLEntryType::Version, ""); // write with a default
    entry->Set(TXMLEntryType::BytePool, "00");
    // Version shows the default "1" because it was written empty, while Name, which has no
    // default, stays empty. BytePool was not there before and is appended last.
    EXPECT_EQ(Saved(*entry), "<Book><Entry Name=\"\" Version=\"1\" BytePool=\"00\"/></Book>");
    EXPECT_EQ(ErrorOf([&] { entry->GetByName("Nope"); }), "Element \"Entry\" has no member \"Nope\"");
}

TEST(XMLBinding, ChildElementValues)
{
    auto book = Load("<Book><Entry Name=\"a\"/><Entry><TOLC_ID><X/></TOLC_ID></Entry></Book>");
    auto entry = book->Child<TXMLEntryType>();
    // Missing child: created last, with an empty text node; an empty value cannot be an integer.
    EXPECT_EQ(ErrorOf([&] { entry->GetInt(TXMLEntryType::TOLC_ID); }), NullToInteger);
    // The failed read has already created the child, and this write fills that same element, so
    // the saved entry holds one TOLC_ID and not two.
    entry->SetInt(TXMLEntryType::TOLC_ID, 42);
    EXPECT_EQ(entry->GetInt(TXMLEntryType::TOLC_ID), 42);
    EXPECT_EQ(Saved(*book), "<Book><Entry Name=\"a\"><TOLC_ID>42</TOLC_ID></Entry>"
                            "<Entry><TOLC_ID><X/></TOLC_ID></Entry></Book>");

    // A nested element is not text at all, and a comment splits "12" into two text nodes. Both are
    // refused; the pieces are not joined into a number.
    for (const char *xml : {"<Book><Entry><TOLC_ID><X/></TOLC_ID></Entry></Book>",
                            "<Book><Entry><TOLC_ID>1<!--c-->2</TOLC_ID></Entry></Book>"}) {
        auto e = Load(xml)->Child<TXMLEntryType>();
        EXPECT_EQ(ErrorOf([&] { e->GetInt(TXMLEntryType::TOLC_ID); }),
                  "Element \"TOLC_ID\" does not contain a single text node");
    }
    // A CDATA section counts as the single text node, so its content converts like ordinary text.
    auto cdata = Load("<Book><Entry><TOLC_ID><![CDATA[5]]></TOLC_ID></Entry></Book>")->Child<TXMLEntryType>();
    EXPECT_EQ(cdata->GetInt(TXMLEntryType::TOLC_ID), 5);
}

TEST(XMLBinding, ChildElementsAreFoundFirstOrCreatedLast)
{
    auto book = Load("<Book><Entry Name=\"first\"/><Other/><Entry Name=\"second\"/></Book>");
    EXPECT_EQ(book->Child<TXMLEntryType>()->Get_Name(), "first");
    auto entries = book->Child<TXMLEntriesType>(); // missing: appended as the last child
    EXPECT_EQ(entries->Count(), 0);
    EXPECT_EQ(Saved(*book), "<Book><Entry Name=\"first\"/><Other/><Entry Name=\"second\"/><Entries/></Book>");
    // The same element gives the same binding.
    EXPECT_EQ(book->Child<TXMLEntriesType>().get(), entries.get());
    // "Other" is not registered under Book.
    EXPECT_EQ(ErrorOf([&] { book->ChildNode("Other"); }), "Interface not supported");
    // Entry is the item tag of the list, not a registered child of it, so items are reached
    // through Item and not through Child.
    EXPECT_EQ(ErrorOf([&] { entries->Child<TXMLEntryType>(); }), "Interface not supported");
    // Asking whether something exists gives a plain false, both for an element name that is not
    // registered under Book and for the known but absent attribute Title.
    EXPECT_FALSE(book->HasChildElement("Missing"));
    EXPECT_FALSE(book->HasAttribute("Title"));
}

// The Note element between the first two items makes item indexes differ from child positions:
// item 1 is the third child of Entries. Each test gets a freshly parsed document.
class XMLList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        book = Load("<Book><Entries><Entry Name=\"0\"/><Note/><Entry Name=\"1\"/><Entry Name=\"2\"/>"
                    "</Entries></Book>");
        list = book->Child<TXMLEntriesType>();
    }
    // Names goes through the ordinary getter, which adds an empty Name to an item that has none.
    // Tests that compare the saved text before and after must not call it in between.
    QString Names()
    {
        QStringList names;
        for (int i = 0; i < list->Count(); ++i)
            names << list->Item(i)->Get_Name();
        return names.join(',');
    }
    TXMLRef<TXMLBookType> book;
    TXMLRef<TXMLEntriesType> list;
};

TEST_F(XMLList, CountAndIndexSeeOnlyItems)
{
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(Names(), "0,1,2");
    EXPECT_EQ(ErrorOf([&] { list->Item(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { list->Item(-1); }), "List index out of bounds (-1)");
}

TEST_F(XMLList, InsertAddDeleteRemoveClear)
{
    list->Insert(0)->Set_Name("a");
    EXPECT_EQ(Names(), "a,0,1,2");
    list->Insert(4)->Set_Name("b"); // Insert(Count) appends
    // With the list at a,0,1,2,b, index 2 is the item named "1". The new element goes directly
    // before it, and so after Note, as the saved text shows.
    list->Insert(2)->Set_Name("c");
    list->Add()->Set_Name("d");
    EXPECT_EQ(Names(), "a,0,c,1,2,b,d");
    EXPECT_EQ(Saved(*book), "<Book><Entries><Entry Name=\"a\"/><Entry Name=\"0\"/><Note/><Entry Name=\"c\"/>"
                            "<Entry Name=\"1\"/><Entry Name=\"2\"/><Entry Name=\"b\"/><Entry Name=\"d\"/>"
                            "</Entries></Book>");

    list->Delete(0);
    auto one = list->Item(2);
    // Deleting "a" left 0,c,1,2,b,d, so item 2 is "1", and Remove returns the index it had. The
    // second call finds it no longer in the list and returns -1.
    EXPECT_EQ(list->Remove(*one), 2);
    EXPECT_EQ(list->Remove(*one), -1);
    EXPECT_EQ(Names(), "0,c,2,b,d");
    // Clear takes out the items only; Note is no item and stays.
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(Saved(*book), "<Book><Entries><Note/></Entries></Book>");
}

TEST_F(XMLList, BadIndexesChangeNothing)
{
    const QByteArray before = Saved(*book);
    // Insert accepts an index equal to the count, here 3, to append, so 4 is its first bad value.
    // Delete needs an existing item and already refuses 3.
    EXPECT_EQ(ErrorOf([&] { list->Insert(4); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { list->Delete(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { list->Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(Saved(*book), before);
}

TEST_F(XMLList, RemovedItemsFailLoudlyForTheirHolders)
{
    // The reference keeps the binding object usable after its element has gone. It must then
    // report the removal, not touch the freed node.
    auto held = list->Item(1);
    list->Delete(1);
    EXPECT_TRUE(held->IsRemoved());
    EXPECT_EQ(ErrorOf([&] { held->Get_Name(); }), "Element \"Entry\" has been removed from its document");
    // The DOM may reuse the freed node for the next item: it must get a binding of its own.
    auto fresh = list->Add();
    EXPECT_FALSE(fresh->IsRemoved());
    EXPECT_EQ(fresh->Get_Name(), "");
    // The trailing comma comes from the new item, whose name is empty.
    EXPECT_EQ(Names(), "0,2,");
}

TEST_F(XMLList, ChildrenCreatedInItemsDoNotDisturbTheList)
{
    // Each pass adds a TOLC_ID child inside an item while the list is being walked by index. Those
    // grandchildren must not be counted as items or shift the indexes.
    for (int i = 0; i < list->Count(); ++i)
        list->Item(i)->SetInt(TXMLEntryType::TOLC_ID, i);
    EXPECT_EQ(Names(), "0,1,2");
    EXPECT_EQ(list->Item(2)->GetInt(TXMLEntryType::TOLC_ID), 2);
}

TEST_F(XMLList, LastIndexOfLooksWithoutCreating)
{
    list->Item(0)->Set_Name("x");
    list->Item(2)->Set_Name("x");
    list->Add()->SetInt(TXMLEntryType::TOLC_ID, 7); // no Name; its child value is "7"
    const QByteArray before = Saved(*book);
    // The names are now x, 1, x and one item without a name. Items 0 and 2 both match, and the
    // later one is returned.
    EXPECT_EQ(list->LastIndexOf("Name", "x"), 2);
    EXPECT_EQ(list->LastIndexOf("Name", "X"), -1); // exact
    // Item 3 has no Name. If a missing attribute were taken for an empty one, this would return 3.
    EXPECT_EQ(list->LastIndexOf("Name", ""), -1);  // a missing attribute matches nothing
    EXPECT_EQ(list->LastIndexOf("TOLC_ID", "7"), 3);
    EXPECT_EQ(list->LastIndexOf("Password", "1"), -1);
    EXPECT_EQ(Saved(*book), before);
    // Title belongs to the book, not to the entry. The name is checked against the member table of
    // the items, so a name the table lacks throws, whereas a value that is not found gives -1.
    EXPECT_EQ(ErrorOf([&] { list->LastIndexOf("Title", "x"); }), "Element \"Entry\" has no member \"Title\"");
}

TEST_F(XMLList, ResyncSeesChangesMadeThroughTheDOM)
{
    // Counting first makes the list look at its items before the tree changes behind its back.
    EXPECT_EQ(list->Count(), 3);
    list->DOMNode().append_child("Entry").append_attribute("Name").set_value("dom");
    // The element was appended directly in the DOM, past the list binding. Calling Resync on the
    // book is enough for the list below it to pick the change up.
    book->Resync();
    EXPECT_EQ(Names(), "0,1,2,dom");
    EXPECT_TRUE(book->RemoveChildElement("Entries"));
    EXPECT_TRUE(list->IsRemoved());
    // With the old element removed, asking for the child again creates a new, empty one; the
    // earlier list binding stays marked as removed.
    EXPECT_EQ(book->Child<TXMLEntriesType>()->Count(), 0);
}

TEST_F(XMLList, MoveToEndKeepsTheItemAndItsBinding)
{
    auto first = list->Item(0);
    list->MoveToEnd(0);
    EXPECT_EQ(Names(), "1,2,0");
    // The element is moved, not replaced by a copy, so a reference taken before the move still
    // names the same item at its new index.
    EXPECT_EQ(list->Item(2).get(), first.get());
    list->MoveToEnd(2); // already last
    EXPECT_EQ(Names(), "1,2,0");
    // Other children keep their place; the item lands right after the last item.
    EXPECT_EQ(Saved(*book), "<Book><Entries><Note/><Entry Name=\"1\"/><Entry Name=\"2\"/><Entry Name=\"0\"/>"
                            "</Entries></Book>");
    const QByteArray before = Saved(*book);
    EXPECT_EQ(ErrorOf([&] { list->MoveToEnd(3); }), "List index out of bounds (3)");
    EXPECT_EQ(Saved(*book), before);
}

// Attributes older layouts carried: read, counted and removed by name without creating anything.
TEST(XMLBinding, AttributesOutsideTheTable)
{
    auto book = Load("<Book Title=\"t\" Old=\"42\"><Entry Name=\"n\"/></Book>");
    EXPECT_EQ(book->AttributeText("Old"), "42");
    EXPECT_EQ(book->AttributeText("Missing"), "");
    // The count is still 2 after the read of "Missing", so that read added no attribute.
    EXPECT_EQ(book->AttributeCount(), 2);
    // The result tells whether there was anything to remove, so the repeated call returns false
    // and does not throw.
    EXPECT_TRUE(book->RemoveAttribute("Old"));
    EXPECT_FALSE(book->RemoveAttribute("Old"));
    EXPECT_EQ(book->AttributeCount(), 1);
    EXPECT_EQ(Saved(*book), "<Book Title=\"t\"><Entry Name=\"n\"/></Book>");
}

TEST(XMLBinding, FindChildNodeAndAppendCopyAcrossDocuments)
{
    auto book = Load("<Book><Legacy A=\"1\"><Inner/></Legacy></Book>");
    auto other = Load("<Book><Entries><Entry Name=\"x\"/></Entries></Book>");
    EXPECT_EQ(book->FindChildNode("Entries"), nullptr); // nothing created
    auto legacy = book->FindChildNode("Legacy");        // not registered: a plain node
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->AttributeText("A"), "1");
    EXPECT_NE(legacy->FindChildNode("Inner"), nullptr);

    // The copy lives in the first document and is independent of its source: renaming its item
    // leaves the other document's entry at "x".
    auto copied = book->AppendCopyOf(*other->FindChildNode("Entries"));
    auto list = TXMLNode::Cast<TXMLEntriesType>(copied); // bound as the registered child
    EXPECT_EQ(list->Count(), 1);
    list->Item(0)->Set_Name("changed");
    EXPECT_EQ(Saved(*other), "<Book><Entries><Entry Name=\"x\"/></Entries></Book>");
    EXPECT_EQ(Saved(*book),
              "<Book><Legacy A=\"1\"><Inner/></Legacy><Entries><Entry Name=\"changed\"/></Entries></Book>");
}

// A processing instruction carries a name too ("<?Entry ...?>"); it is neither a child element nor an
// item, and a write must never land on it and be lost.
TEST(XMLBinding, ProcessingInstructionsAreNeitherChildrenNorItems)
{
    // An instruction with the same name stands ahead of the real elements at both levels, so a
    // lookup that compared names without checking the node type would pick the wrong node.
    auto book = Load("<Book><?Entries p?><?Entry p?><Entries><?Entry p?><Entry Name=\"0\"/><?Entry p?>"
                     "<Entry Name=\"1\"/></Entries></Book>");
    auto list = book->Child<TXMLEntriesType>();
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1)->Get_Name(), "1");
    // Index 1 counts elements only. The new entry lands directly before the one named "1", behind
    // the instruction that precedes it.
    list->Insert(1)->Set_Name("x");
    EXPECT_EQ(list->Count(), 3);

    auto entry = book->Child<TXMLEntryType>(); // no "Entry" element under Book: appended
    entry->Set_Name("new");
    entry->SetInt(TXMLEntryType::TOLC_ID, 42);
    EXPECT_EQ(entry->GetInt(TXMLEntryType::TOLC_ID), 42);
    EXPECT_TRUE(book->HasChildElement("Entry"));
    EXPECT_EQ(Saved(*book), "<Book><?Entries p?><?Entry p?><Entries><?Entry p?><Entry Name=\"0\"/><?Entry p?>"
                            "<Entry Name=\"x\"/><Entry Name=\"1\"/></Entries>"
                            "<Entry Name=\"new\"><TOLC_ID>42</TOLC_ID></Entry></Book>");

    // The entry holds only an instruction called TOLC_ID. The write has to create a real element
    // beside it, or the value would not be there to read back.
    auto pis = Load("<Book><Entry><?TOLC_ID p?></Entry></Book>")->Child<TXMLEntryType>();
    pis->SetInt(TXMLEntryType::TOLC_ID, 7);
    EXPECT_EQ(pis->GetInt(TXMLEntryType::TOLC_ID), 7);
    EXPECT_TRUE(Saved(*pis).contains("<TOLC_ID>7</TOLC_ID>"));
}

TEST(XMLBinding, ListWithoutItemTag)
{
    // The list has an Entry child, yet its count is 0 because no tag marks it as an item. Adding
    // fails for the same reason: there is no name for a new element.
    auto loose = Load("<Book><Loose><Entry/></Loose></Book>")->Child<TXMLNoTagListType>();
    EXPECT_EQ(loose->Count(), 0);
    EXPECT_EQ(ErrorOf([&] { loose->AddNode(); }), "ItemTag property is not initialized");
    EXPECT_EQ(ErrorOf([&] { loose->InsertNode(0); }), "ItemTag property is not initialized");
}

TEST(XMLBinding, IndexedAccessToALargeListIsDirect)
{
    QByteArray xml = "<Book><Entries>";
    for (int i = 0; i < 20000; ++i)
        xml += "<Entry ID=\"" + QByteArray::number(i) + "\"/>";
    auto list = Load(xml + "</Entries></Book>")->Child<TXMLEntriesType>();
    qint64 sum = 0;
    // Going from last to first is the costly direction for a list that searches from its start on
    // each access: about 200 million steps for 20000 items. The sum shows that each index gave the
    // right entry.
    for (int i = list->Count() - 1; i >= 0; --i)
        sum += list->Item(i)->Get_ID();
    EXPECT_EQ(sum, qint64(20000) * 19999 / 2);
}

TEST(XMLBinding, Latin1OnDiskAndInMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Book.XML");
    qelttest::WriteWholeFile(path, QByteArray(Decl) + "<Book Title=\"Caf\xE9\"><Entry/></Book>");
    auto book = XMLLoadDocument<TXMLBookType>(path);
    EXPECT_EQ(book->Get(0), QString::fromUtf8("Café"));
    auto entry = book->Child<TXMLEntryType>();
    entry->Set_Name(QString::fromUtf8("été Ā"));
    EXPECT_EQ(entry->Get_Name(), QString::fromUtf8("été ?")); // what ISO-8859-1 cannot hold is gone
    // Wide keeps the character in memory where Name turned it into "?" at once. The declared
    // encoding cannot hold it either, so the file gets "?" for both.
    entry->Set(TXMLEntryType::Wide, QString::fromUtf8("Ā"));
    EXPECT_EQ(entry->Get(TXMLEntryType::Wide), QString::fromUtf8("Ā"));

    QString error;
    ASSERT_TRUE(book->OwnerDocument().Save(error)) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(path),
              QByteArray(Decl) + "<Book Title=\"Caf\xE9\"><Entry Name=\"\xE9t\xE9 ?\" Wide=\"?\"/></Book>");
}

TEST(XMLBinding, DocumentsWithoutDeclarationAreUtf8)
{
    // The two bytes C3 A9 are one character in UTF-8. Saving writes them back unchanged and adds
    // no declaration.
    auto book = Load("<Book Title=\"\xC3\xA9\"/>");
    EXPECT_EQ(book->Get(0), QString::fromUtf8("é"));
    EXPECT_EQ(Saved(*book), "<Book Title=\"\xC3\xA9\"/>");
}

TEST(XMLBinding, SpecialCharactersRoundTrip)
{
    // Besides markup characters and both kinds of quotes, the text has a carriage return, a line
    // feed and a tab. XML parsers turn these into spaces inside attribute values unless they are
    // written as character references, so the writer must escape them.
    const QString text = QStringLiteral("a<b>&\"c'\r\n\td");
    auto book = Load("<Book/>");
    book->Set(0, text);
    const QByteArray saved = Saved(*book);
    EXPECT_EQ(Load(saved)->Get(0), text) << saved.toStdString();
}

TEST(XMLBinding, LayoutIsDroppedOnSaveButCommentsStay)
{
    // Only the whitespace between elements is dropped. The comment stands before the root, so
    // nodes outside the root element must be saved too.
    auto book = Load(QByteArray(Decl) + "\r\n<!-- kept -->\r\n<Book>\r\n  <Entry Name=\"a\"/>\r\n</Book>\r\n");
    EXPECT_EQ(Saved(*book), QByteArray(Decl) + "<!-- kept --><Book><Entry Name=\"a\"/></Book>");
}

TEST(XMLBinding, TwoLoadsAreIndependentAndReferencesKeepTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Book.XML");
    QString error;
    // The text was loaded under the name "Book.XML", but SaveToFile writes to the path given here,
    // which both loads below then read.
    ASSERT_TRUE(
        Load("<Book Title=\"t\"><Entries><Entry/></Entries></Book>")->OwnerDocument().SaveToFile(path, error));
    auto one = XMLLoadDocument<TXMLBookType>(path);
    auto two = XMLLoadDocument<TXMLBookType>(path);
    one->Set(0, "changed");
    EXPECT_EQ(two->Get(0), "t");

    TXMLRef<TXMLEntryType> item = one->Child<TXMLEntriesType>()->Item(0);
    one.reset(); // the item keeps the document alive
    item->Set_Name("still here");
    // The file name is still available through the item after the root reference is gone, because
    // it belongs to the document that the item holds.
    EXPECT_EQ(item->OwnerDocument().FileName(), path);
    EXPECT_TRUE(Saved(*item).contains("still here"));
}

// A disk that fills up part-way through the save: the process file-size limit makes the kernel refuse
// the bytes past it, even for root.
TEST(XMLBinding, FailedSaveLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Book.XML");
    QString error;
    auto book = Load("<Book Title=\"old\"/>");
    ASSERT_TRUE(book->OwnerDocument().SaveToFile(path, error));
    // The value alone is 65536 bytes, sixteen times the limit set below, so the write is bound to
    // break off part-way.
    book->Set(0, QString(64 * 1024, QLatin1Char('n')));

    bool ok = true;
    {
        // The limit object lives only inside this block, so the checks and the second save that
        // follow run after it has been destroyed.
        qelttest::TScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        ok = book->OwnerDocument().SaveToFile(path, error);
    }

    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // The file must still hold the complete earlier text, not the first 4096 bytes of the new one.
    EXPECT_EQ(qelttest::ReadWholeFile(path), "<Book Title=\"old\"/>");
    EXPECT_FALSE(book->OwnerDocument().SaveToFile(dir.filePath("no/such/folder/Book.XML"), error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
