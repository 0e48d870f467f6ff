#pragma once

namespace qm740 {

// How the program reaches the controller: over the serial cable (ComPort 1-8)
// or as DTMF tones with a COM line keying the transmitter (ComPort 0). Read
// from mvk.ini at start-up and changed only through the configure menu.
struct LinkSettings {
    long DTMFToneDelay = 0;  // ms before each DTMF tone (mvk.ini key "DTMFDelay")
    long TxTemp = 0;         // ms between keying the transmitter and the first tone
    int WhichSend = 0;       // keying line: 1 DTR, any other value RTS
    int ComPort = 0;         // 0: DTMF mode
    int DTMFComPort = 0;     // COM port whose line keys the transmitter
    long SerialDelay = 0;    // ms after each serial write and after opening the port

    friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

}  // namespace qm740
