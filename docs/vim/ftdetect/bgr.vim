" SPDX-License-Identifier: MIT
" Grammar sources are code page 437: read and write them so.
autocmd BufNewFile,BufRead *.bgr,*.BGR setlocal filetype=bgr fileencoding=cp437
autocmd BufReadPre *.bgr,*.BGR setlocal fileencodings=cp437
