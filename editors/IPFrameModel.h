#pragma once
// The IP frame's presenter (editors/forms/IPFrame.h, TPropFrameIP): a dotted address stored as four
// integer properties (IP1 … IP4, SecIP1 … SecIP4, SubNetMask1 … SubNetMask4), edited by four octet
// integer editors. Up and Down in any octet move the owner's row. When the focus leaves the frame and
// OnValidate answers False (the owner binds it on subnet-mask rows), "Invalid Subnet Mask." is shown,
// all four octets get their old values back and octet 1 takes the focus.
//
// IsDuplicate is kept for the owner; the frame does not call it.
#include "editors/PropEditorModel.h"

#include <array>
#include <functional>
#include <memory>

class TPropFrameIPModel
{
public:
    static constexpr int Width = 123;
    static constexpr int Height = 21;
    static constexpr int OctetWidth = 25;
    static constexpr int DotWidth = 5;
    static constexpr int DotHeight = 8;
    static constexpr int DotTop = 12;
    static constexpr int DotLefts[3] = {25, 56, 87};
    static constexpr int OctetLefts[4] = {0, 31, 62, 93};

    using TFrameTest = std::function<bool(TPropFrameIPModel &Sender)>;
    using TFrameEvent = std::function<void(TPropFrameIPModel &Sender)>;

    explicit TPropFrameIPModel(TUserPrompt &aPrompt);

    // The octet editors, 0 … 3.
    TPropIntegerEditorModel &Octet(int aIdx) const { return *fOctets[aIdx]; }
    // The four octet texts.
    QStringList OctetTexts() const;

    // The property names of the four octets; set before Prop.
    QString PropName1, PropName2, PropName3, PropName4;
    TPropBase *Prop() const { return fProp; }
    // Binds each octet to its property of aProp; nullptr unbinds them.
    void SetProp(TPropBase *aProp);
    // Binds each octet to its property of every object (the first one shown); an empty list changes nothing.
    void AddProps(const QList<TPropBase *> &aList, const QString &aPropName);

    // The focus left the frame.
    void ProcessOnExit();
    // Typing a dotted address ("127.0.0.1"): a full stop in an octet that holds digits goes on to the
    // next octet (it is not typed: the octets keep to digits), and so does an octet's third digit; a
    // full stop right after that third digit only ends the octet. aKey was typed in octet aIdx,
    // whose text is then aText; the octet to go on to, or -1 (stay: the last octet, any other key, an
    // octet not yet full).
    int OctetKey(int aIdx, QChar aKey, const QString &aText);

    TFrameEvent OnMoveUp, OnMoveDown;
    TFrameTest OnValidate;
    TFrameTest IsDuplicate;
    // The frame asks the view to focus octet aIdx.
    std::function<void(int aIdx)> OnFocusOctet;

private:
    QString NameOf(int aIdx) const;

    TUserPrompt &fPrompt;
    bool fFilledOctet = false; // the last key was an octet's third digit
    TPropBase *fProp = nullptr;
    QList<TPropBase *> fProps;
    std::array<std::unique_ptr<TPropIntegerEditorModel>, 4> fOctets;
};
