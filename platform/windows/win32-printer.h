// The Windows printer: the engine's printer over a Windows printer and its
// DEVMODE, converted to and from the generic settings, with the common print
// and page-setup dialogs and the printer's cached device context, on which
// the print job (win32-print-job.h) draws.
#pragma once
#if defined(_WIN32)

#include "engine/runtime/printer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

class TQWin32Printer : public TQPrinter
{
public:
    TQWin32Printer() {}
    ~TQWin32Printer() override;

    void doInitialize() override;
    void doFinalize() override;
    // An empty name is the default printer.
    bool doSetPrinterName(const char *p_name) override { return resetSettings(p_name); }
    bool doSetPrinterSettings(const void *p_bytes, uindex_t p_length) override;
    // UTF-8, the printer's own until the name changes.
    const char *doGetPrinterName() override;
    void doGetPrinterSettings(void *&r_bytes, uindex_t &r_length) override;
    void doResync() override;
    TQPrinterDialogResult doPrinterSetup(bool p_sheet, TQWindowId p_owner) override;
    TQPrinterDialogResult doPageSetup(bool p_sheet, TQWindowId p_owner) override;
    TQPrinterResult createDevice(const char *p_title, TQPrinterDevice *&r_device) override;
    TQPrinterResult releaseDevice(TQPrinterDevice *p_device) override;

    // The cached DC, made anew when forced or when the settings changed;
    // one logical unit is one point. Null when the printer cannot make one.
    HDC getDC(bool p_force);
    bool isValid() const { return m_valid; }
    const std::wstring &getWideName() const { return m_name; }

private:
    bool resetSettings(const char *p_name);
    // Takes the DEVMODE as the printer's and the generic settings from it.
    void importDevMode(const std::wstring &p_name, std::vector<uint8_t> &&p_devmode);
    void exportDevMode();
    bool makeDialogHandles(HGLOBAL &r_devmode, HGLOBAL &r_devnames);
    // Frees both blocks.
    void applyDialogHandles(HGLOBAL p_devmode, HGLOBAL p_devnames);
    void dropDC();

    bool m_valid = false;
    std::wstring m_name;
    std::string m_name_text;
    std::vector<uint8_t> m_devmode;
    HDC m_dc = nullptr;
    bool m_in_job = false;
    bool m_dc_reset_pending = false;
};

// A new printer, initialized: the default printer's when there is one.
[[nodiscard]] TQPrinter *TQWin32PrinterCreate();

// The default printer's name; empty when there is none.
std::wstring TQWin32PrinterGetDefaultName();
// The printer's DEVMODE from its driver, merged with the given one when
// there is one; false for an unknown printer or a failing driver.
[[nodiscard]] bool TQWin32PrinterCreateDevMode(const std::wstring &name, const std::vector<uint8_t> *given,
                                               std::vector<uint8_t> &r_devmode);
// The stored settings block of the name and DEVMODE, and back: the stored
// DEVMODE merged with the named printer's driver.
[[nodiscard]] bool TQWin32PrinterEncodeSettings(const std::wstring &name, const std::vector<uint8_t> &devmode,
                                                std::vector<uint8_t> &r_block);
[[nodiscard]] bool TQWin32PrinterDecodeSettings(const uint8_t *block, size_t length, std::wstring &r_name,
                                                std::vector<uint8_t> &r_devmode);

#endif
