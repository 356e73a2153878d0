" SPDX-License-Identifier: MIT
" Vim syntax file for grammar sources (.BGR) of the grammatikwerkzeuge.
" Tokens are runs of letters, digits, umlauts, ß and !#$%&(+,-.:^_|; every
" other character separates them, and { ... } is a comment that does not
" nest. The first word of a rule is its name; which token is a reference
" and which a data token only the second pass knows, so the language
" server (grammatik lsp) colours those exactly through semantic tokens.
if exists('b:current_syntax')
  finish
endif

syntax case ignore
setlocal iskeyword=@,48-57,_,!,#,$,%,&,(,+,44,-,.,:,^,124,192-255

syntax region bgrComment start=/{/ end=/}/ contains=@Spell
" A condition: "(" and the attribute conditions up to the next separator.
syntax match bgrCondition /(\k*/ contains=bgrConditionStop
syntax match bgrConditionStop /[(,!+-]/ contained
" A terminal: "_" and its word; "_%%" marks the word with a label.
syntax match bgrTerminal /\<_\k*/ contains=bgrLabel
syntax match bgrLabel /_\zs%%/ contained
" The colon of a colon closing, and the "#" that ends a rule.
syntax match bgrColon /\s\zs:\ze\s/
syntax match bgrRuleEnd /\s\zs#\ze\(\s\|$\)/
syntax match bgrRuleEnd /^#\ze\(\s\|$\)/
syntax match bgrNumber /\<\d\+\>/
syntax keyword bgrWordClass SUBSTANTIV_SACHE SUBSTANTIV_PERSON SUBSTANTIV_ORT SUBSTANTIV_EIGENNAME VERB ADJEKTIV ADVERB
syntax match bgrWordClass /\<SUBSTANTIV_T\%(\%xc4\|\%xe4\|\%u00c4\|\%u00e4\)TIGKEIT\>/

highlight default link bgrComment Comment
highlight default link bgrCondition Identifier
highlight default link bgrConditionStop Delimiter
highlight default link bgrTerminal String
highlight default link bgrLabel Special
highlight default link bgrColon Delimiter
highlight default link bgrRuleEnd Statement
highlight default link bgrNumber Number
highlight default link bgrWordClass Type

let b:current_syntax = 'bgr'
