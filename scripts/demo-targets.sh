#!/usr/bin/env bash
# The build targets the running system needs: the five programs (the web-page
# window program also gives the five window names) and the crash-dump library.
echo Launcher Corvane ToviraClient_EP ToviraWebBrowser DumpTool
