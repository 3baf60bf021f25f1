#!/usr/bin/env bash
# The build targets the running system needs: the five programs (the web-page
# window program also gives the five window names), the crash-dump library
# and the client's workbook helper and web engine.
echo Launcher Corvane ToviraClient_EP TvClientWeb ToviraWebBrowser DumpTool ToviraExcelReader
