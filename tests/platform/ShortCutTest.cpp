#include "platform/ShortCut.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace keplo {
namespace {

struct TKeySymCase {
    std::uint8_t VirtualKey;
    std::uint32_t KeySym; // from the X11 key symbol list
};

TEST(ShortCut, VirtualKeysLeadToTheirX11KeySymbols) {
    const TKeySymCase Cases[] = {
        {0x74, 0xffc2},     // VK_F5: F5
        {0x70, 0xffbe},     // VK_F1: F1
        {0x7B, 0xffc9},     // VK_F12: F12
        {0x87, 0xffd5},     // VK_F24: F24
        {0x41, 0x0061},     // 'A': a
        {0x5A, 0x007a},     // 'Z': z
        {0x30, 0x0030},     // '0'
        {0x39, 0x0039},     // '9'
        {0x60, 0xffb0},     // VK_NUMPAD0: KP_0
        {0x69, 0xffb9},     // VK_NUMPAD9: KP_9
        {0x6A, 0xffaa},     // VK_MULTIPLY: KP_Multiply
        {0x6F, 0xffaf},     // VK_DIVIDE: KP_Divide
        {0x20, 0x0020},     // VK_SPACE: space
        {0x1B, 0xff1b},     // VK_ESCAPE: Escape
        {0x0D, 0xff0d},     // VK_RETURN: Return
        {0x08, 0xff08},     // VK_BACK: BackSpace
        {0x21, 0xff55},     // VK_PRIOR: Prior
        {0x22, 0xff56},     // VK_NEXT: Next
        {0x25, 0xff51},     // VK_LEFT: Left
        {0x28, 0xff54},     // VK_DOWN: Down
        {0x2D, 0xff63},     // VK_INSERT: Insert
        {0x2E, 0xffff},     // VK_DELETE: Delete
        {0x2C, 0xff61},     // VK_SNAPSHOT: Print
        {0x13, 0xff13},     // VK_PAUSE: Pause
        {0x5D, 0xff67},     // VK_APPS: Menu
        {0xBA, 0x003b},     // VK_OEM_1: semicolon
        {0xBB, 0x003d},     // VK_OEM_PLUS: equal
        {0xC0, 0x0060},     // VK_OEM_3: grave
        {0xDE, 0x0027},     // VK_OEM_7: apostrophe
        {0xAF, 0x1008ff13}, // VK_VOLUME_UP: XF86AudioRaiseVolume
    };
    for (const TKeySymCase& C : Cases)
        EXPECT_EQ(VirtualKeyToKeySym(C.VirtualKey), C.KeySym) << std::hex << int(C.VirtualKey);
}

TEST(ShortCut, ModifiersLocksAndUnusedCodesHaveNoKeySymbol) {
    // No key; Shift, Ctrl, Alt; Caps Lock, Num Lock; the Windows keys; mouse buttons; unused.
    for (int VirtualKey :
         {0x00, 0x10, 0x11, 0x12, 0x14, 0x90, 0x5B, 0x5C, 0x01, 0x02, 0x07, 0xA0, 0xA5, 0xFF})
        EXPECT_EQ(VirtualKeyToKeySym(static_cast<std::uint8_t>(VirtualKey)), 0u)
            << std::hex << VirtualKey;
}

TEST(ShortCut, BecomesAQtKeySequenceAndBack) {
    EXPECT_EQ(ShortCutToKeySequence(0xC074), QKeySequence("Ctrl+Alt+F5"));
    EXPECT_EQ(ShortCutToKeySequence(0x6041), QKeySequence("Shift+Ctrl+A"));
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence("Ctrl+Alt+F5")), 0xC074);
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence("Shift+Ctrl+A")), 0x6041);
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence("Ctrl+Alt+Shift+Home")), 0xE024);
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence()), 0);
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    EXPECT_TRUE(ShortCutToKeySequence(scCtrl | scAlt).isEmpty()) << "modifiers without a key";
    EXPECT_TRUE(ShortCutToKeySequence(scCtrl | 0x11).isEmpty()) << "VK_CONTROL is no key";
}

TEST(ShortCut, EveryKeyOfTheTableSurvivesTheTripThroughQt) {
    for (int VirtualKey = 1; VirtualKey < 256; ++VirtualKey) {
        if (VirtualKeyToKeySym(static_cast<std::uint8_t>(VirtualKey)) == 0) continue;
        if (VirtualKey == 0x03) continue; // VK_CANCEL: Ctrl+Pause, which Qt calls Pause
        for (TShortCut Flags : {TShortCut(0), TShortCut(scCtrl | scAlt),
                                TShortCut(scShift | scCtrl | scAlt), scShift}) {
            const TShortCut Key = Flags | VirtualKey;
            const QKeySequence Sequence = ShortCutToKeySequence(Key);
            ASSERT_FALSE(Sequence.isEmpty()) << std::hex << Key;
            EXPECT_EQ(KeySequenceToShortCut(Sequence), Key) << std::hex << Key;
        }
    }
    EXPECT_EQ(KeySequenceToShortCut(ShortCutToKeySequence(scCtrl | scAlt | 0x03)),
              scCtrl | scAlt | 0x13);
}

TEST(ShortCut, QtKeysOfShiftedCharactersAndTheKeypadFindTheirKeys) {
    const Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Shift+; is reported as a colon, Shift+1 as an exclamation mark (on the US layout).
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::ShiftModifier, Qt::Key_Colon)),
              scShift | scCtrl | scAlt | 0xBA);
    EXPECT_EQ(
        KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::ShiftModifier, Qt::Key_Exclam)),
        scShift | scCtrl | scAlt | 0x31);
    EXPECT_EQ(
        KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::ShiftModifier, Qt::Key_Backtab)),
        scShift | scCtrl | scAlt | 0x09);
    // The keypad's digits and operators are keys of their own; its Enter and arrows are not.
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::KeypadModifier, Qt::Key_5)),
              scCtrl | scAlt | 0x65);
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::KeypadModifier, Qt::Key_Plus)),
              scCtrl | scAlt | 0x6B);
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(CtrlAlt, Qt::Key_Plus)),
              scCtrl | scAlt | 0xBB);
    EXPECT_EQ(
        KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::KeypadModifier, Qt::Key_Enter)),
        scCtrl | scAlt | 0x0D);
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(CtrlAlt | Qt::KeypadModifier, Qt::Key_Left)),
              scCtrl | scAlt | 0x25);
}

TEST(ShortCut, WhatAShortCutCannotHoldGivesNoKey) {
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::MetaModifier, Qt::Key_F5)), 0);
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::ControlModifier, Qt::Key_Control)), 0);
    EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::ControlModifier, Qt::Key_unknown)), 0);
    EXPECT_EQ(
        KeyCombinationToShortCut(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(0x0424))),
        0);
}

} // namespace
} // namespace keplo
